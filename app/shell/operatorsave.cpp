// The operators table replaced in one step (see operatorsave.h for the order of the writes).
#include "app/shell/operatorsave.h"

#include "app/shell/login.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/tables/tablefile.h"

namespace app {

namespace {

namespace fileio = rt::fileio;

constexpr const char* kBeside = "SACLAVEN.ORG";
constexpr const char* kMark = "SACLAVES.SWP";

std::string native(const char* appPath) { return rt::paths::resolve(appPath); }
std::string memoOf(const std::string& nativeTable) { return rt::tables::TableFile::memoPathFor(nativeTable); }

void step(const std::function<void(int)>& afterStep, int n) {
    if (afterStep) afterStep(n);
}

// The copy's file written whole beside; a copy without a memo file leaves none.
bool writeBeside(const std::string& from, const std::string& to) {
    std::string bytes;
    if (fileio::readWhole(from, bytes) != 0) return false;
    return fileio::replaceFile(to, bytes) == 0;
}

}  // namespace

OperatorsSave replaceOperators(const std::string& copyTable, const std::function<void(int)>& afterStep) {
    std::string table = native(kOperatorsTable), beside = native(kBeside), mark = native(kMark);
    std::string copy = rt::paths::resolve(copyTable);
    if (fileio::fileInUse(table) || fileio::fileInUse(memoOf(table))) return OperatorsSave::InUse;
    bool hasMemo = fileio::exists(memoOf(copy));
    if (hasMemo && !writeBeside(memoOf(copy), memoOf(beside))) return OperatorsSave::Failed;
    step(afterStep, 1);
    if (!writeBeside(copy, beside)) return OperatorsSave::Failed;
    step(afterStep, 2);
    if (fileio::replaceFile(mark, "1") != 0) return OperatorsSave::Failed;
    step(afterStep, 3);
    // The table first: when somebody opened it meanwhile nothing has moved yet.
    if (fileio::renameOver(beside, table) != 0) {
        fileio::eraseFile(mark);
        return OperatorsSave::InUse;
    }
    step(afterStep, 4);
    if (hasMemo) fileio::renameOver(memoOf(beside), memoOf(table));   // a failure is finished by recovery
    step(afterStep, 5);
    if (!fileio::exists(memoOf(beside))) fileio::eraseFile(mark);
    step(afterStep, 6);
    return OperatorsSave::Saved;
}

void recoverOperators() {
    std::string table = native(kOperatorsTable), beside = native(kBeside), mark = native(kMark);
    if (fileio::exists(mark)) {
        bool done = true;
        if (fileio::exists(beside)) done = fileio::renameOver(beside, table) == 0;
        if (done && fileio::exists(memoOf(beside))) done = fileio::renameOver(memoOf(beside), memoOf(table)) == 0;
        if (done) fileio::eraseFile(mark);
        return;
    }
    if (fileio::exists(beside)) fileio::eraseFile(beside);
    if (fileio::exists(memoOf(beside))) fileio::eraseFile(memoOf(beside));
}

}  // namespace app
