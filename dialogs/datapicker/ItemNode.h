#pragma once
// What each row of the picker's tree stands for: a collection, one of its
// data items, or one value of an item. The tree owns the node and deletes it
// with its row; collection and item nodes hold one reference each.
#include <cstdint>

#include <wx/treebase.h>

#include "helvar/DataSource.h"

namespace Helvar::picker {

class ItemNode final : public wxTreeItemData {
 public:
  enum Kind { SOURCE = 0, DATA = 1, VALUE = 2 };

  explicit ItemNode(IDataSource& source) : kind(SOURCE), source(&source) { source.AddRef(); }
  ItemNode(IData& data, const ItemNode& parent) : kind(DATA), data(&data), parent(&parent) { data.AddRef(); }
  ItemNode(std::uint32_t index, const ItemNode& parent) : kind(VALUE), index(index), parent(&parent) {}
  ~ItemNode() override {
    if (source) source->Release();
    if (data) data->Release();
  }
  ItemNode(const ItemNode&) = delete;
  ItemNode& operator=(const ItemNode&) = delete;

  // A value's item; null for other kinds.
  IData* ValueData() const { return kind == VALUE && parent ? parent->data : nullptr; }
  // The collection of a value's item; null for other kinds.
  IDataSource* ValueSource() const {
    return kind == VALUE && parent && parent->parent ? parent->parent->source : nullptr;
  }

  const Kind kind;
  IDataSource* const source = nullptr;
  IData* const data = nullptr;
  const std::uint32_t index = 0;
  // Borrowed: a parent row outlives its children.
  const ItemNode* const parent = nullptr;
};

}  // namespace Helvar::picker
