// A chat channel between terminals: three small tables in a shared folder, no server. The list
// (<channel>.lst: NICKNAME, NICKCALL) holds a row per participant, the pointer (<channel>.ptn:
// POINTER) the ring slot written last, the ring (<channel>.tlk: NICKNAME, NICKCALL, TALKTEXT)
// 32 slots of messages. Every participant polls; record locks order the writers.
//
// A line is written into its slot while the pointer row is locked, and only then does the
// pointer move: a reader never meets a slot the pointer announces before it is written, and a
// writer that dies mid-send leaves the pointer where it was. Every wait for a lock is bounded.
// Portable: the tables go through the run-time's table functions.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace chat {

inline constexpr int kRingSlots = 32;
inline constexpr size_t kNickLength = 12;
inline constexpr size_t kTextLength = 255;
inline constexpr size_t kMaxTalkLines = 320;
inline constexpr const char* kNickUsed = "Nick is used !\r\nChange your nick.";

// The host folder as given, trimmed, with a backslash at its end and doubled ones made single.
std::string normalHost(const std::string& host);
// A nickname or channel: its first 12 characters, trimmed.
std::string normalName(const std::string& name);

struct ChannelFiles {
    std::string list, pointer, ring;
};
ChannelFiles channelFiles(const std::string& host, const std::string& channel);
bool channelExists(const std::string& host, const std::string& channel);
// The nicknames in a channel's list, read without joining; none when it does not exist.
std::vector<std::string> participants(const std::string& host, const std::string& channel);

// The conversation as shown: lines joined by line breaks, never more than 320.
class Conversation {
public:
    void add(const std::string& line);
    const std::string& text() const { return text_; }
    size_t lines() const { return lines_; }

private:
    std::string text_;
    size_t lines_ = 0;
};

// What a participant's session is: kept by a control between its polling steps, so that a
// Channel can be taken up again from it.
struct ChannelState {
    std::string host, channel, nick, partner;
    std::string listAlias, pointerAlias, ringAlias;
    int pointer = 0;   // the last slot shown
    bool active = false;
};

class Channel {
public:
    // `partner`: the private partner's nickname, empty for a public channel. The session is
    // this object's: it leaves the channel when it goes.
    Channel(std::string host, std::string channel, std::string nick, std::string partner = {});
    // A session taken up from its state; it stays joined when this object goes (state() keeps
    // what changed).
    explicit Channel(const ChannelState& state);
    ~Channel();
    ChannelState state() const;
    // Hands the joined session over to whoever keeps state(): it is not left when this goes.
    void release() { ownsSession_ = false; }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    enum class Join { Joined, NickUsed, Failed };
    // Creates the channel's files when it has none, refuses a nickname already in a public
    // channel, adds this participant's row. Messages written before the join are not shown.
    Join join();
    // Removes this participant's rows; the last one out deletes the files.
    void leave();
    bool active() const { return active_; }

    // Sends a line; false with the reason when the pointer or the slot could not be locked in
    // time (the line was not sent: the caller keeps it in the input).
    bool send(const std::string& text, std::string& error);
    // One polling step: the participants' nicknames, a pending call (this participant's
    // NICKCALL, blanked), and the lines written since the last step that this participant sees.
    struct Step {
        std::vector<std::string> nicks;
        std::optional<std::string> caller;
        std::vector<std::string> lines;
    };
    Step poll();
    // NICKCALL := our nickname on `nick`'s row of this channel; false when inactive, calling
    // oneself or nobody of that name is here.
    bool call(const std::string& nick);

    const std::string& nick() const { return nick_; }
    const std::string& partner() const { return partner_; }
    // How long a lock is waited for.
    std::chrono::milliseconds lockWait{3000};

private:
    bool open();
    void close();
    bool lockRecord(const std::string& alias, long long record);
    std::string host_, channel_, nick_, partner_;
    std::string listAlias_, pointerAlias_, ringAlias_;
    int pointer_ = 0;
    bool active_ = false;
    bool ownsSession_ = true;
};

}  // namespace chat
