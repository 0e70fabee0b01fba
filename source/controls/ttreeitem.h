// Trees as data: TTreeItem objects threaded depth first into one list, each item with children
// owning a TLinkList of them (controls/ttreeitem.cpp). The C++ face the tree builders use.
#pragma once

#include "runtime/value.h"

namespace win::trees {

// Which of an item's pictures are its own (nOwnBmps): End deletes them.
constexpr int kOwnOpen = 1, kOwnClosed = 2;

// The item's parent: the nearest previous item of a lower level; nil on the first level.
rt::Value parentOf(const rt::Value& item);
// A new empty TLinkList.
rt::Value newList();
// TLinkList:Add: a new item at the end of the list (level nil: the first item's level, else 1).
rt::Value addToList(const rt::Value& list, const rt::Value& prompt, const rt::Value& level, const rt::Value& openBmp,
                    const rt::Value& closeBmp, bool opened, const rt::Value& action, const rt::Value& cargo);
// TTreeItem:SetTree: the list becomes the item's children (false for an empty list).
bool setTree(const rt::Value& item, const rt::Value& list);
// Marks the item's pictures as its own (End deletes them): 1 the open one, 2 the closed one.
void ownPictures(const rt::Value& item, int which);

// GETTREEBMPS: the connector pictures the trees drew with, taken from their holder (an empty
// array when there are none).
rt::Value takeConnectors();
// TREEFREE (treefuncs.cpp): the builder's default pictures freed and forgotten.
void freeBuilderPictures();
// SUMMARYDATAASTREE (treefuncs.cpp): a tree with one item per row, run with `skip` until `stop`
// answers true (given the row number), at the first level where the row's keys (`keyBlocks`,
// one block per level) differ from the row before; each item's Cargo from `cargo`. An empty
// list when there are no key blocks or no rows.
rt::Value summaryDataAsTree(const rt::Value& skip, const rt::Value& stop, const rt::Value& keyBlocks, const rt::Value& cargo);

}  // namespace win::trees
