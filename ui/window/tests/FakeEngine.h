/*
 * Lets tests follow what windows ask of a renderer. CreateObject hands out FakeObjects, and the
 * setters store their values in those objects, where a test reads them as fields. Creating,
 * showing, updating, transforming and deleting an object also leave a line in the log, so that a
 * test can check the order of these steps. The objects write to the engine's own log, so the
 * engine must outlive them.
 */
#pragma once
// A render engine that draws nothing and writes down what it was asked:
// one line per call ("create 1 4x3", "show 1 1", ...), objects numbered in
// creation order. Installed as the process's engine while it lives.
#include <cstdio>
#include <string>
#include <vector>

#include "helvar/ui/RenderEngine.h"

namespace Helvar {
namespace UI {
namespace test {

class FakeObject final : public RenderObject {
 public:
  FakeObject(int number, std::uint32_t w, std::uint32_t h, std::vector<std::string>& log)
      : RenderObject(RenderEngine::OPENGL), id(number), width(w), height(h), log_(log) {}
  // Shows when an object was given up. Window::ReplaceContext makes the new object first, so its
  // log reads "create 2", "transform 2", "delete 1".
  ~FakeObject() override { log_.push_back("delete " + std::to_string(id)); }

  const int id;
  const std::uint32_t width, height;
  bool visible = false;
  std::uint32_t color = 0xFFFFFFFFu;
  Vector position{0, 0, 0}, angles{0, 0, 0}, scale{1, 1, 1};
  // Counts the UpdateObject calls; the pixels handed over are not looked at.
  std::uint32_t updates = 0;

 private:
  std::vector<std::string>& log_;
};

class FakeEngine final : public RenderEngine {
 public:
  FakeEngine() : RenderEngine(nullptr, OPENGL, 0) { instance_ = this; }
  // Cleared so that the process does not keep pointing at a dead engine.
  ~FakeEngine() override { instance_ = nullptr; }

  // The unchecked cast holds because CreateObject is the one place here that makes objects. A null
  // stays null.
  static FakeObject* Of(RenderObject* object) { return static_cast<FakeObject*>(object); }

  RenderObject* CreateObject(std::uint32_t width, std::uint32_t height) override {
    // Refused before a number is taken, so a refusal leaves neither a log line nor a gap in the
    // numbering. The null makes Window::InitialContext return false.
    if (refuseObjects) return nullptr;
    auto* object = new FakeObject(++objects_, width, height, log);
    Log("create " + std::to_string(object->id) + " " + std::to_string(width) + "x" + std::to_string(height));
    return object;
  }
  RenderObject* CreateVirtualObject() override { return nullptr; }
  // Position, rotation, scale and colour are stored without a log line.
  bool SetObjectPosition(RenderObject* object, const Vector& p) override {
    if (!object) return false;
    Of(object)->position = p;
    return true;
  }
  bool SetObjectRotation(RenderObject* object, const Vector& a) override {
    if (!object) return false;
    Of(object)->angles = a;
    return true;
  }
  bool SetObjectScale(RenderObject* object, const Vector& s) override {
    if (!object) return false;
    Of(object)->scale = s;
    return true;
  }
  bool ShowObject(RenderObject* object, bool visible) override {
    if (!object) return false;
    Of(object)->visible = visible;
    Log("show " + std::to_string(Of(object)->id) + " " + (visible ? "1" : "0"));
    return true;
  }
  bool SetObjectColor(RenderObject* object, std::uint32_t color) override {
    if (!object) return false;
    Of(object)->color = color;
    return true;
  }
  bool UpdateObject(RenderObject* object, const std::uint32_t*, std::uint32_t width, std::uint32_t height,
                    bool) override {
    if (!object) return false;
    ++Of(object)->updates;
    Log("update " + std::to_string(Of(object)->id) + " " + std::to_string(width) + "x" + std::to_string(height));
    return true;
  }
  bool SetObjectTransform(RenderObject* object, bool visible, std::uint32_t color, const Vector& p, const Vector& a,
                          const Vector& s) override {
    if (!object) return false;
    FakeObject* fake = Of(object);
    fake->visible = visible;
    fake->color = color;
    fake->position = p;
    fake->angles = a;
    fake->scale = s;
    // One line stands for the whole change: visibility is set too, but no "show" line appears.
    Log("transform " + std::to_string(fake->id));
    return true;
  }
  HLVRESULT TestDevice() override { return S_OK; }
  bool Render(const RenderList&, bool) override { return true; }
  const RenderFrame* GetDC(bool) override { return nullptr; }
  bool ReleaseDC(const RenderFrame*) override { return false; }
  void SetFeatures(const RenderFeatures&) override {}
  bool Resize(std::int32_t, std::int32_t, std::uint32_t width, std::uint32_t height) override {
    viewportWidth_ = width;
    viewportHeight_ = height;
    return true;
  }
  void SetCamera(const Vector&, const Vector&) override {}
  bool SetBackground(const std::uint32_t*, std::uint32_t, std::uint32_t) override { return true; }
  bool SetCursor(const std::uint32_t*, std::uint32_t, std::uint32_t) override { return true; }
  bool HitTest(RenderObject*, std::int32_t, std::int32_t) override { return false; }

  void SetPickStep(float step) { pickStep_ = step; }

  std::vector<std::string> log;
  bool refuseObjects = false;

 private:
  void Log(const std::string& line) { log.push_back(line); }
  int objects_ = 0;
};

}  // namespace test
}  // namespace UI
}  // namespace Helvar
