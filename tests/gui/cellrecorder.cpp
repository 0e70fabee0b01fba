// The recording of TSDRAWCELL calls (cellrecorder.h): the name is bound to a recorder that
// hands each call on to the renderer it displaced.
#include "tests/gui/cellrecorder.h"

#include <span>

#include "grid/cellrender.h"

namespace guitest {

namespace {
namespace cellrecorder_local {
// The bound function is static and has no object, so it finds the recorder here. One recorder at a
// time: a second would take over this pointer.
CellRecorder* active = nullptr;
}  // namespace cellrecorder_local
}  // namespace

const rt::Value& CellCall::arg(int i) const {
    static const rt::Value nil;
    return i >= 1 && static_cast<size_t>(i) <= args.size() ? args[static_cast<size_t>(i - 1)] : nil;
}

CellRecorder::CellRecorder() {
    using namespace cellrecorder_local;
    previous_ = rt::runtime().symbols.bindNative("TSDRAWCELL", &CellRecorder::record);
    active = this;
}

CellRecorder::~CellRecorder() {
    using namespace cellrecorder_local;
    // The binding goes back first, so no call can reach record() once active is null.
    rt::runtime().symbols.restore("TSDRAWCELL", previous_);
    active = nullptr;
}

rt::Value CellRecorder::record(rt::Frame& f) {
    using namespace cellrecorder_local;
    CellCall call;
    // The arguments are copied before the renderer runs, so the record shows them as passed.
    for (int i = 1; i <= f.count(); ++i) call.args.push_back(f.arg(i));
    rt::Value result = active->previous_.native ? active->previous_.native(f) : rt::Value();
    active->leaked_ += win::grid::cellRendererLiveObjects();
    active->calls_.push_back(std::move(call));
    return result;
}

std::vector<CellCall> CellRecorder::ofKind(int kind) const {
    std::vector<CellCall> out;
    for (const CellCall& c : calls_)
        if (c.kind() == kind) out.push_back(c);
    return out;
}

// Searches from the newest call back. The pointer is into calls_, so another recorded call or
// clear() can invalidate it.
const CellCall* CellRecorder::lastWithText(const std::string& text) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->text() == text) return &*it;
    return nullptr;
}

}  // namespace guitest
