// The objects our stand-in office servers expose to automation, window-free: the spreadsheet
// application ("Excel.Application") and the office suite's service manager, both over the
// workbook model (workbook.h). A server DLL only turns VARIANTs into AutoValues and back and
// wraps each AutoObject in a dispatch interface; everything else is here and tested natively.
//
// Every call is logged, one line each, to the session's log file when it has one:
//     <object path> <get|put|call> <Member>(<arguments>)
// The path names what the object stands for ("Excel", "Excel.Workbooks", "Book1",
// "Book1!Sheet1!A1", "Book1!Sheet1!A1.Font"); arguments are numbers (%.15g), texts in double
// quotes, .T./.F., D:yyyymmdd, <path> for objects (<Object> for another server's, such as a
// recordset), {..} for arrays and nothing when left out. What a server asks of another's
// object is not logged.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "source/data/workbook.h"

namespace office {

class AutoObject;

struct AutoValue {
    enum class Kind { Missing, Empty, Number, Text, Logical, Date, Object, Array };
    Kind kind = Kind::Missing;
    double number = 0;   // numbers, logicals (0/1), dates (serial days)
    std::string text;    // UTF-8
    std::shared_ptr<AutoObject> object;
    std::vector<AutoValue> items;

    static AutoValue empty() { return {Kind::Empty, 0, {}, {}, {}}; }
    static AutoValue ofNumber(double n) { return {Kind::Number, n, {}, {}, {}}; }
    static AutoValue ofText(std::string t) { return {Kind::Text, 0, std::move(t), {}, {}}; }
    static AutoValue ofLogical(bool b) { return {Kind::Logical, b ? 1.0 : 0.0, {}, {}, {}}; }
    static AutoValue ofDate(double d) { return {Kind::Date, d, {}, {}, {}}; }
    static AutoValue ofObject(std::shared_ptr<AutoObject> o) { return {Kind::Object, 0, {}, std::move(o), {}}; }
    bool missing() const { return kind == Kind::Missing; }
    bool given() const { return kind != Kind::Missing; }
    // Conversions the way automation coerces: texts of numbers count as numbers.
    double asNumber() const;
    bool asBool() const;
    std::string asText() const;
};

enum class CallKind { Get, Put, Method };

struct CallResult {
    enum class Status { Ok, UnknownMember, Failed };
    Status status = Status::Ok;
    AutoValue value;
    std::string error;   // for Failed: what the application says
    static CallResult ok(AutoValue v = AutoValue::empty()) { return {Status::Ok, std::move(v), {}}; }
    static CallResult fail(std::string why) { return {Status::Failed, AutoValue::empty(), std::move(why)}; }
    static CallResult unknown() { return {Status::UnknownMember, AutoValue::empty(), {}}; }
};

// What a server instance shares: its log, its UI language and the system clipboard.
struct Session {
    std::string logPath;                                   // empty: no log
    int uiLanguage = 1033;                                 // the spreadsheet's UI language id
    std::function<std::string()> readClipboard;            // UTF-8 text; empty without one
    std::function<void(const std::string&)> writeClipboard;
    // The clipboard's picture; nothing when it holds none (or without one).
    std::function<std::optional<Pixels>()> readClipboardPicture;
    std::function<void()> onQuit;                          // the application was told to quit
    void log(const std::string& path, CallKind kind, const std::string& member, const std::vector<AutoValue>& args) const;
};

class AutoObject : public std::enable_shared_from_this<AutoObject> {
public:
    explicit AutoObject(std::shared_ptr<Session> session) : session_(std::move(session)) {}
    virtual ~AutoObject() = default;
    AutoObject(const AutoObject&) = delete;
    AutoObject& operator=(const AutoObject&) = delete;

    virtual std::string path() const = 0;
    // Logs the call, then answers it. `member` as the caller spelled it; matching ignores case.
    CallResult invoke(const std::string& member, CallKind kind, std::vector<AutoValue>& args);
    // The same answer without a log line: for one object answering through another.
    CallResult respond(const std::string& member, CallKind kind, std::vector<AutoValue>& args);
    const std::shared_ptr<Session>& session() const { return session_; }

protected:
    // `member` in upper case.
    virtual CallResult handle(const std::string& member, CallKind kind, std::vector<AutoValue>& args) = 0;

private:
    std::shared_ptr<Session> session_;
};

// The spreadsheet application object.
std::shared_ptr<AutoObject> makeSpreadsheetApplication(std::shared_ptr<Session> session);
// The office suite's service manager.
std::shared_ptr<AutoObject> makeSuiteServiceManager(std::shared_ptr<Session> session);

// Formats one argument as the log writes it.
std::string logText(const AutoValue& v);

}  // namespace office
