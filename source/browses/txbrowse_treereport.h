// The report's walk over a tree browse. While a TreeReportWalk lives the tree stands fully
// opened; its rows stop on leaf items only, and on each the walk keeps the prompts of the
// branches above it, one text per tree level but the last (a level the item has no branch on
// is empty). With several rows selected it walks the selected leaves in selection order: the
// selection's bookmarks count the items shown before the tree was opened, so they are taken
// as items first. When it ends the tree is collapsed and the browse goes back to the item it stood
// on, or, that item now hidden, to the branch that holds it, and is repainted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "source/browses/twbrowse.h"

namespace win::xbrowse {

// A browse over a tree (its data type carries the tree flag).
bool isTreeBrowse(const rt::Value& browse);

class TreeReportWalk {
public:
    explicit TreeReportWalk(const rt::Value& browse);
    ~TreeReportWalk();
    TreeReportWalk(const TreeReportWalk&) = delete;
    TreeReportWalk& operator=(const TreeReportWalk&) = delete;

    // The branch levels kept: the tree's levels but the last.
    size_t keptLevels() const;
    // A block answering level n's kept text (n from 1), for the report's groups; it reads the
    // texts as they are when it is called.
    rt::Value keptTextBlock(size_t level) const;
    // The report's rows: the leaves from the first; the walk itself takes the browse back.
    wbrowse::ReportRows rows() const;

    struct Leaves;

private:
    std::shared_ptr<Leaves> leaves_;
    rt::Value tree_, startItem_;
    bool bySelection_ = false;          // several rows selected
    std::vector<rt::Value> selected_;   // their leaves, in selection order
    std::vector<int64_t> selectedNumbers_;   // and where the opened tree shows each (0: nowhere)
};

}  // namespace win::xbrowse
