/*
 * Keeps a chat channel in three shared tables: the list of nicks, a one-row pointer and a ring of
 * message slots. A Channel must join before it can send, poll or call; joining adds its nick and
 * notes where the pointer stands, and leaving undoes this and erases the files once the list is
 * empty. A sender fills the slot after the pointer and then moves it, while each poll follows with
 * its own pointer_ until it catches up. The table steps work on the current work area, so the
 * methods select an alias first and AreaKept puts the caller's area back.
 */
#include "source/chat/chatchannel.h"

#include <thread>

#include "runtime/error.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace chat {

namespace {

using rt::Value;
using namespace std::chrono_literals;

constexpr auto kRetryPause = 50ms;
// A slot the pointer announces is written already (the writer moves the pointer afterwards);
// a blank one comes from a damaged ring, and is skipped after this long.
constexpr auto kBlankSlotWait = 500ms;

namespace db = rt::tables::current;   // the current work area, typed
using rt::lib::text;
using rt::lib::num;

// Reads from the current record of the current area, so the right alias must be selected first.
// Padding is trimmed off, which makes a blank column come back as an empty string; a value that is
// not text does too.
std::string field(const char* name) {
    Value v = db::fieldGet(db::fieldPos(name));
    return v.isString() ? rt::lib::trimmed(v.str()) : std::string();
}
void put(const char* name, const Value& v) { db::fieldPut(db::fieldPos(name), v); }

bool fileThere(const std::string& path) { return rt::fileio::exists(rt::paths::resolve(path)); }

// Runs a table step whose failure (a table somebody else holds, a missing file) must not reach
// the operator as an error dialog: false then.
template <class Fn>
bool quietly(Fn&& fn) {
    // Within this scope a runtime error is raised as a BreakSignal and caught below. Other C++
    // exceptions still pass through.
    rt::ErrorBlockScope quiet(rt::breakBlock());
    try {
        return fn();
    } catch (rt::BreakSignal&) {
        return false;
    }
}

// An alias free in this process: the channel's own, or with a number after it when another
// participant of this process holds it.
std::string freeAlias(const std::string& alias) {
    std::string candidate = alias;
    for (int n = 2; db::numberOf(candidate) != 0; ++n) candidate = alias + std::to_string(n);
    return candidate;
}

bool useArea(const std::string& file, const std::string& alias, bool shared) {
    return quietly([&] {
        db::use({.path = file, .alias = alias, .shared = shared});
        // Opening can fail without raising anything, so netErr and the area itself are both
        // checked.
        return !rt::runtime().netErr && db::used();
    });
}

// The current area kept and selected again.
class AreaKept {
public:
    AreaKept() : area_(db::number()) {}
    // A destructor must not throw, so a failing select is swallowed here.
    ~AreaKept() { quietly([&] { db::select(num(area_)); return true; }); }

private:
    int area_;
};

void select(const std::string& alias) { db::select(text(alias)); }

// Each field becomes a row of name, type, length and decimals: {"POINTER", {'N', 5}} gives
// "POINTER", "N", 5, 0.
Value structure(std::initializer_list<std::pair<const char*, std::pair<char, int>>> fields) {
    std::vector<Value> out;
    for (const auto& [name, t] : fields)
        out.push_back(Value::array({text(name), text(std::string(1, t.first)), num(t.second), num(0)}));
    return Value::array(std::move(out));
}

// A table made beside under a passing name, filled, and renamed into place when nobody made it
// meanwhile; true when it is there afterwards.
bool makeTable(const std::string& path, const Value& fields, int blankRows) {
    const std::string beside = path + ".new";
    bool made = quietly([&] {
        db::create(beside, fields);
        if (!useArea(beside, "CHATNEW", false)) return false;
        // The ring gets its rows here once and for all: send and poll go to a slot by record
        // number and never append one.
        for (int i = 0; i < blankRows; ++i) db::append();
        db::closeArea();
        return true;
    });
    const std::string from = rt::paths::resolve(beside), to = rt::paths::resolve(path);
    // If another terminal made the table first, its file stays and ours is erased below; the
    // result is true in both cases, since only the presence of the file counts.
    if (made && !fileThere(path)) rt::fileio::renameFile(from, to);
    rt::fileio::eraseFile(from);
    return fileThere(path);
}

}  // namespace

std::string normalHost(const std::string& host) {
    std::string h = rt::lib::trimmed(host);
    std::string out;
    for (char c : h)
        if (!(c == '\\' && !out.empty() && out.back() == '\\')) out += c;
    // The closing backslash lets channelFiles append the name directly. An empty host stays empty,
    // which leaves a bare file name.
    if (!out.empty() && out.back() != '\\') out += '\\';
    return out;
}

// The cut comes before the trim, so leading spaces use up part of the length. Names are compared
// in this form, and the fields read from the tables are trimmed as well.
std::string normalName(const std::string& name) { return rt::lib::trimmed(name.substr(0, std::min(name.size(), kNickLength))); }

ChannelFiles channelFiles(const std::string& host, const std::string& channel) {
    const std::string base = normalHost(host) + normalName(channel);
    return {base + ".lst", base + ".ptn", base + ".tlk"};
}

bool channelExists(const std::string& host, const std::string& channel) { return fileThere(channelFiles(host, channel).list); }

std::vector<std::string> participants(const std::string& host, const std::string& channel) {
    std::vector<std::string> nicks;
    const ChannelFiles f = channelFiles(host, channel);
    if (!fileThere(f.list)) return nicks;
    AreaKept kept;
    // A Channel of this process may hold the same list open under its own alias, so this reading
    // takes a separate one.
    const std::string alias = freeAlias("CHATREAD");
    if (!useArea(f.list, alias, true)) return nicks;
    for (db::goTop(); !db::eof(); db::skip())
        if (!db::deleted()) nicks.push_back(field("NICKNAME"));
    db::closeArea();
    return nicks;
}

void Conversation::add(const std::string& line) {
    text_ += (text_.empty() ? "" : "\r\n") + line;
    ++lines_;
    // The oldest line goes first, up to and including its line break, so the text never starts
    // with an empty remainder.
    while (lines_ > kMaxTalkLines) {
        size_t cut = text_.find("\r\n");
        text_ = cut == std::string::npos ? std::string() : text_.substr(cut + 2);
        --lines_;
    }
}

Channel::Channel(std::string host, std::string channel, std::string nick, std::string partner)
    : host_(normalHost(host)), channel_(normalName(channel)), nick_(normalName(nick)), partner_(normalName(partner)) {
    // The partner is part of the alias, so a private conversation and the open one on the same
    // channel differ: channel SALES with partner TWO gives lSALESTWO, without a partner lSALES.
    const std::string suffix = channel_ + partner_;
    listAlias_ = "l" + suffix;
    pointerAlias_ = "p" + suffix;
    ringAlias_ = "t" + suffix;
}

// Takes over a session already joined: the aliases in the state must still be open in this
// process. As ownsSession_ is false, destroying this object neither drops the nick nor closes the
// tables.
Channel::Channel(const ChannelState& state)
    : host_(state.host),
      channel_(state.channel),
      nick_(state.nick),
      partner_(state.partner),
      listAlias_(state.listAlias),
      pointerAlias_(state.pointerAlias),
      ringAlias_(state.ringAlias),
      pointer_(state.pointer),
      active_(state.active),
      ownsSession_(false) {}

Channel::~Channel() {
    if (ownsSession_) leave();
}

ChannelState Channel::state() const {
    return {host_, channel_, nick_, partner_, listAlias_, pointerAlias_, ringAlias_, pointer_, active_};
}

// Tries at least once, then every kRetryPause until lockWait has passed. The alias stays selected
// on return, after a failure too, so callers must select again before they work on another table.
bool Channel::lockRecord(const std::string& alias, long long record) {
    const auto until = std::chrono::steady_clock::now() + lockWait;
    for (;;) {
        select(alias);
        if (db::lockRecord(record)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(kRetryPause);
    }
}

Channel::Join Channel::join() {
    if (active_) return Join::Joined;
    AreaKept kept;
    const ChannelFiles f = channelFiles(host_, channel_);
    // The list comes last: while it is missing the channel does not exist.
    if (!fileThere(f.list)) {
        if (!makeTable(f.ring, structure({{"NICKNAME", {'C', 12}}, {"NICKCALL", {'C', 12}}, {"TALKTEXT", {'C', 255}}}), kRingSlots) ||
            !makeTable(f.pointer, structure({{"POINTER", {'N', 5}}}), 1) ||
            !makeTable(f.list, structure({{"NICKNAME", {'C', 12}}, {"NICKCALL", {'C', 12}}}), 0))
            return Join::Failed;
    }
    // Another participant in this process may hold the plain alias; lSALES then becomes lSALES2.
    // The name chosen is kept, since the later methods find their tables by it.
    listAlias_ = freeAlias(listAlias_);
    pointerAlias_ = freeAlias(pointerAlias_);
    ringAlias_ = freeAlias(ringAlias_);
    if (!useArea(f.list, listAlias_, true)) return Join::Failed;
    // Only the open conversation refuses a nick already listed; with a partner the check is
    // skipped.
    if (partner_.empty()) {
        for (db::goTop(); !db::eof(); db::skip())
            if (!db::deleted() && field("NICKNAME") == nick_) {
                db::closeArea();
                return Join::NickUsed;
            }
    }
    const auto until = std::chrono::steady_clock::now() + lockWait;
    for (;;) {
        select(listAlias_);
        db::append();
        // On a shared table an append can be refused while another terminal holds the lock, so it
        // is repeated until lockWait runs out.
        if (!rt::runtime().netErr) break;
        if (std::chrono::steady_clock::now() >= until) {
            db::closeArea();
            return Join::Failed;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    put("NICKNAME", text(nick_));
    db::commit();
    db::unlockAll();
    if (!useArea(f.pointer, pointerAlias_, true) || !useArea(f.ring, ringAlias_, true)) {
        close();
        return Join::Failed;
    }
    select(pointerAlias_);
    db::goTo(1);
    // Starting from the present pointer means that only lines sent after joining are shown.
    pointer_ = static_cast<int>(db::fieldGet(1).asInt64());
    active_ = true;
    return Join::Joined;
}

void Channel::close() {
    for (const std::string& alias : {listAlias_, pointerAlias_, ringAlias_})
        quietly([&] {
            // An alias that is not open is passed over, so this also serves a join that opened
            // only some of its tables. Each table is closed on its own, and one failure does not
            // keep the others open.
            if (db::numberOf(alias) == 0) return true;
            select(alias);
            db::closeArea();
            return true;
        });
}

void Channel::leave() {
    if (!active_) return;
    AreaKept kept;
    // Cleared first, so a second call, or the destructor after an explicit leave, returns at once.
    active_ = false;
    select(listAlias_);
    for (db::goTop(); !db::eof(); db::skip()) {
        if (db::deleted() || field("NICKNAME") != nick_) continue;
        const long long record = db::recNo();
        if (lockRecord(listAlias_, record)) {
            db::deleteRecord();
            db::unlockRecord(record);
        }
    }
    db::commit();
    close();
    // The last one out: a list nobody else holds open and in which no row is left.
    const ChannelFiles f = channelFiles(host_, channel_);
    // The exclusive open fails while any other terminal has the list open, and the files then
    // stay.
    if (!useArea(f.list, "CHATLAST", false)) return;
    bool empty = true;
    for (db::goTop(); !db::eof() && empty; db::skip()) empty = db::deleted();
    db::closeArea();
    if (!empty) return;
    // The list goes first, because channelExists and join take its absence to mean that there is
    // no channel.
    for (const std::string& file : {f.list, f.pointer, f.ring}) rt::fileio::eraseFile(rt::paths::resolve(file));
}

bool Channel::send(const std::string& line, std::string& error) {
    if (!active_) {
        error = rt::uiText<u8"El canal no está activo.">;
        return false;
    }
    AreaKept kept;
    // The pointer's lock is held until the end, so two senders cannot pick the same slot.
    if (!lockRecord(pointerAlias_, 1)) {
        error = rt::uiText<u8"El canal está ocupado: la línea no se envió. Inténtelo de nuevo.">;
        return false;
    }
    db::goTo(1);
    int slot = static_cast<int>(db::fieldGet(1).asInt64()) + 1;
    // After the last slot the ring starts over: with 32 slots, pointer 31 gives slot 32 and
    // pointer 32 gives slot 1. A pointer of 0 also leads to slot 1.
    if (slot > kRingSlots || slot < 1) slot = 1;
    bool written = false;
    if (lockRecord(ringAlias_, slot)) {
        db::goTo(slot);
        put("NICKNAME", text(nick_));
        // The blanks are trimmed to an empty string when read, which poll takes as a line for
        // everyone.
        put("NICKCALL", text(partner_.empty() ? std::string(10, ' ') : partner_));
        put("TALKTEXT", text(line.substr(0, std::min(line.size(), kTextLength))));
        db::commit();
        db::unlockRecord(slot);
        written = true;
    }
    // lockRecord left the ring selected, whether it got the lock or not. The pointer moves only
    // after the slot is committed; if the slot could not be locked, it stays and readers see
    // nothing new.
    select(pointerAlias_);
    if (written) {
        db::goTo(1);
        db::fieldPut(1, num(slot));
        db::commit();
    }
    db::unlockRecord(1);
    if (!written) error = rt::uiText<u8"El canal está ocupado: la línea no se envió. Inténtelo de nuevo.">;
    return written;
}

Channel::Step Channel::poll() {
    Step step;
    if (!active_) return step;
    AreaKept kept;
    select(listAlias_);
    for (db::goTop(); !db::eof(); db::skip()) {
        if (db::deleted()) continue;
        std::string name = field("NICKNAME");
        step.nicks.push_back(name);
        std::string caller = field("NICKCALL");
        if (name == nick_ && !caller.empty()) {
            const long long record = db::recNo();
            if (lockRecord(listAlias_, record)) {
                db::goTo(record);
                put("NICKCALL", text(""));
                db::commit();
                db::unlockRecord(record);
            }
            // The call is reported even when the record could not be locked; the field then keeps
            // its value and the next poll reports it again.
            step.caller = caller;
            select(listAlias_);
            // Back to the row being scanned, so that the skip goes on from there.
            db::goTo(record);
        }
    }
    select(pointerAlias_);
    db::goTo(1);
    const int last = static_cast<int>(db::fieldGet(1).asInt64());
    // Walks from the last slot seen to the announced one: pointer_ 31 and last 2 read slots 32, 1
    // and 2. The guard ends the walk after one full round if the pointer holds a value no slot
    // has.
    for (int guard = 0; pointer_ != last && guard < kRingSlots; ++guard) {
        pointer_ = pointer_ >= kRingSlots ? 1 : pointer_ + 1;
        select(ringAlias_);
        db::goTo(pointer_);
        const auto until = std::chrono::steady_clock::now() + kBlankSlotWait;
        std::string sender = field("NICKNAME");
        while (sender.empty() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(kRetryPause);
            db::goTo(pointer_);
            sender = field("NICKNAME");
        }
        // pointer_ has already moved on, so a slot given up as blank is not tried again in the
        // next poll.
        if (sender.empty()) continue;
        const std::string to = field("NICKCALL"), said = field("TALKTEXT");
        // Without a partner, lines for everyone and lines addressed to this nick are shown. With
        // one, the lines shown are those addressed to this nick, its own to the partner, and the
        // partner's.
        bool shown = to == nick_;
        if (!partner_.empty()) shown = shown || (sender == nick_ && to == partner_) || sender == partner_;
        else shown = shown || to.empty();
        if (shown) step.lines.push_back("<" + sender + "> " + said);
    }
    return step;
}

// Leaves this nick in the NICKCALL field of the other's list row, where that terminal's poll finds
// and clears it. The field holds one name, so a later call replaces one not yet picked up. False
// when the nick is one's own or not listed, or its row stays locked.
bool Channel::call(const std::string& nick) {
    const std::string wanted = normalName(nick);
    if (!active_ || wanted == nick_) return false;
    AreaKept kept;
    select(listAlias_);
    for (db::goTop(); !db::eof(); db::skip()) {
        if (db::deleted() || field("NICKNAME") != wanted) continue;
        const long long record = db::recNo();
        if (!lockRecord(listAlias_, record)) return false;
        db::goTo(record);
        put("NICKCALL", text(nick_));
        db::commit();
        db::unlockRecord(record);
        return true;
    }
    return false;
}

}  // namespace chat
