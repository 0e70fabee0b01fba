// The screens' face of TChatter: the named options laid out as its New takes them.
#include "source/chat/chatterface.h"

#include <vector>

#include "runtime/selector.h"
#include "source/chat/tchatter.h"

namespace win {

using rt::Value;

namespace {
namespace chatterface_local {

const rt::Selector kActivate("Activate"), kDeActivate("DeActivate");

}  // namespace chatterface_local
}  // namespace

// New(nRow, nCol, cHost, cChannel, cNick, cPrivate, oWnd, bChange, bChat, bCall, lAnswer, oFont,
//     nWidth, nHeight, lPixel, cMsg, nClrTextGet, nClrPaneGet, nClrTextTalk, nClrPaneTalk, ...)
Value makeChatter(const ChatterOptions& o) {
    std::vector<Value> a(24);
    a[0] = Value::integer(o.row), a[1] = Value::integer(o.col);
    a[2] = Value::string(o.host), a[3] = Value::string(o.channel), a[4] = Value::string(o.nick);
    a[5] = Value::string(o.partner);
    a[6] = o.window;
    a[9] = o.call;
    a[10] = Value::logical(o.answer);
    a[12] = Value::integer(o.width), a[13] = Value::integer(o.height);
    a[14] = Value::logical(true);   // pixels
    a[16] = Value::integer(o.inputText), a[17] = Value::integer(o.inputPane);
    a[18] = Value::integer(o.talkText), a[19] = Value::integer(o.talkPane);
    return tchatter::make(a);
}

void activateChatter(const Value& chatter) { chatterface_local::kActivate(chatter); }
void deactivateChatter(const Value& chatter) { chatterface_local::kDeActivate(chatter); }

}  // namespace win
