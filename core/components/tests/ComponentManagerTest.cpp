/*
 * Checks the registration of the built-in components against the real object manager, with the
 * data source as the example. One test runs with no object manager and expects a logged failure;
 * the other starts both managers, creates objects by either id, and follows the module's object
 * count and the requester's reference count until both return to their start.
 */
#include "core/components/ComponentManager.h"

#include <gtest/gtest.h>

#include "core/datasources/DataCollection.h"
#include "core/log/tests/StdoutCapture.h"
#include "helvar/DataSource.h"
#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/ModuleContext.h"
#include "helvar/ObjectManager.h"

namespace Helvar {
namespace {

// Needs a process in which no object manager exists at this point. The log level is set first
// because the opening line is logged as information.
TEST(ComponentManager, WithoutObjectManagerItFails) {
  Log::GetInstance().SetLogLevel(LOG::INFORMATION);
  StdoutCapture capture;
  EXPECT_FALSE(ComponentManager::Initial());
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"[I] <Helvar> : Initializing component manager...",
                                                        "[E] <Helvar> : Component manager not initialized."}));
}

TEST(ComponentManager, DataCollectionIsCreatedByObjectAndClassId) {
  ASSERT_TRUE(ObjectManager::Initial());
  ASSERT_TRUE(ComponentManager::Initial());
  ObjectManager& objects = *ObjectManager::GetInstance();

  ModuleContext context(nullptr, nullptr);
  MODULE requester{{0}, {0}, {0}, &context};
  // Other objects may be alive already, so the count is compared with this starting value and not
  // with zero.
  const std::int32_t before = HLV_MODULE.objects.load();
  IDataSource* byObject = nullptr;
  IDataSource* byClass = nullptr;
  ASSERT_EQ(objects.Create(&requester, HLV_ID_ODataSource, HLV_ID_IDataSource, nullptr,
                           reinterpret_cast<void**>(&byObject)),
            S_OK);
  ASSERT_EQ(objects.Instance(&requester, HLV_ID_CDataSource, HLV_ID_IDataSource, nullptr,
                             reinterpret_cast<void**>(&byClass)),
            S_OK);
  EXPECT_NE(byObject, byClass);
  EXPECT_EQ(HLV_MODULE.objects.load(), before + 2);
  // The object created by class id is counted under its object id too, hence two.
  EXPECT_EQ(context.ReferenceCount(HLV_ID_ODataSource), 2);
  EXPECT_EQ(byObject->GetDataCount(), 7u);

  ObjectInfo info;
  ASSERT_TRUE(objects.GetObjectInfo(HLV_ID_ODataSource, info));
  EXPECT_EQ(info.name, L"Data Source");
  EXPECT_EQ(info.description, L"Helvar Data Source Component");
  EXPECT_EQ(info.version, L"1.0.0.0");
  EXPECT_EQ(info.requiredVersion, L"0.2.1.44200");
  IObjectFactory* factory = nullptr;
  ASSERT_EQ(objects.GetFactory(HLV_ID_ODataSource, &factory), S_OK);
  EXPECT_EQ(factory->GetInfo(), &datasources::DataCollection::STATIC_OBJECT_INFO);
  factory->Release();

  // Refusals leave no object behind: no aggregation, and an interface the
  // collection does not answer.
  IUnknown* refused = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(objects.Create(&requester, HLV_ID_ODataSource, HLV_ID_IDataSource, byObject,
                           reinterpret_cast<void**>(&refused)),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(objects.Create(&requester, HLV_ID_ODataSource, HLV_ID_IData, nullptr, reinterpret_cast<void**>(&refused)),
            E_NOINTERFACE);
  EXPECT_EQ(HLV_MODULE.objects.load(), before + 2);
  EXPECT_EQ(context.ReferenceCount(HLV_ID_ODataSource), 2);

  // Each pointer holds the only reference to its object, so one Release brings it to zero. Both go
  // before the object manager is cleaned up.
  EXPECT_EQ(byObject->Release(), 0u);
  EXPECT_EQ(byClass->Release(), 0u);
  EXPECT_EQ(HLV_MODULE.objects.load(), before);
  EXPECT_EQ(context.ReferenceCount(HLV_ID_ODataSource), 0);
  ComponentManager::Cleanup();
  ASSERT_TRUE(ObjectManager::Cleanup());
}

}  // namespace
}  // namespace Helvar
