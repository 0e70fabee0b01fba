// The PDF printer's functions: its automation object registered per user (and removed), the
// automatic-save settings, the alert when it is missing, printer switching that leaves WIN.INI
// alone, and REP2PDF's folder question.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/office/toleauto.h"
#include "tests/gui/harness.h"
#include "tests/gui/selfregister.h"

namespace pdfprinter_test {

using rt::Value;

using rt::lib::call;
using rt::lib::text;

// answersAlert finds the alert by this title, so the two wordings have to stay in step or the
// script waits in vain.
const char* const kAlertTitle = rt::uiText<u8"Esta opción requiere PDFCreator instalado en el computador.">;

// Registers (or removes) our automation object for the current user through the DLL itself.
bool registerServer(bool on) {
    return guitest::callRegistration(L"pdfauto.dll", on ? "DllRegisterServer" : "DllUnregisterServer");
}

// The registration lasts while the object lives.
struct Registered {
    // A failed registration is recorded without stopping the test, as a fatal assertion cannot be
    // used in a constructor.
    Registered() { EXPECT_TRUE(registerServer(true)); }
    ~Registered() { registerServer(false); }
};

std::string windowsSection() {
    std::vector<wchar_t> buf(32768);
    // The section comes back as "key=value" strings separated by nulls, and its device entry names
    // the default printer. The whole block is returned as raw bytes with an explicit length, so
    // comparing two results covers every entry and not just the first.
    const DWORD n = GetProfileSectionW(L"windows", buf.data(), static_cast<DWORD>(buf.size()));
    return std::string(reinterpret_cast<const char*>(buf.data()), n * sizeof(wchar_t));
}

// The six settings as "name=type:bytes" lines.
std::string settings() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "SoftWare\\PDFCreator\\Program", 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    std::string out;
    for (const char* name : {"AutosaveDirectory", "AutosaveFilename", "AutosaveFormat", "UseAutosave",
                             "AutoSaveStartStandardProgram", "SendEmailAfterAutoSaving"}) {
        BYTE data[1024];
        DWORD type = 0, size = sizeof data;
        // A value that is absent or longer than 1024 bytes adds no line, so it shows up as a
        // missing match. The size of a string value counts its stored terminator, which is why the
        // expected lines end in a null.
        if (RegQueryValueExA(key, name, nullptr, &type, data, &size) != ERROR_SUCCESS) continue;
        out += std::string(name) + "=" + std::to_string(type) + ":" +
               std::string(reinterpret_cast<const char*>(data), size) + "\n";
    }
    RegCloseKey(key);
    return out;
}

// A stand-in printer object: a bag answering hDC, hDCOut and oFont.
Value fakePrinter() {
    // 4321 is only a marker, not a real device context: a test can tell from it whether the
    // printer's context was replaced or left alone.
    Value p = rt::send(call("TPUBLIC"), "New", {Value::logical(true)});
    rt::send(p, "_hDC", {Value::integer(4321)});
    rt::send(p, "_hDCOut", {Value::integer(4321)});
    rt::send(p, "_oFont", {text("fuente")});
    return p;
}

// Runs `body`, answering the alert titled as the missing printer's; true when it came.
bool answersAlert(const std::function<void()>& body) {
    // The body blocks while the alert is open, so the script has to close it from within the run.
    // Without an alert, seen stays false and the result is false.
    bool seen = false;
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770", kAlertTitle) != nullptr; })
        .then([&] {
            HWND box = guitest::findWindow(L"#32770", kAlertTitle);
            seen = true;
            PostMessageW(box, WM_CLOSE, 0, 0);
        });
    script.run(body);
    return seen && !script.timedOut();
}

TEST(PdfPrinter, SettingsWrittenTwiceAreTheSameSix) {
    call("CONFIGPDF");
    const std::string first = settings();
    call("CONFIGPDF");
    EXPECT_EQ(settings(), first);
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    folder.erase(folder.find_last_of(L'\\') + 1);
    const std::string expectedFolder = "AutosaveDirectory=1:" + std::string(folder.begin(), folder.end()) + '\0';
    EXPECT_NE(first.find(expectedFolder), std::string::npos) << first;
    // Type 1 is REG_SZ and 4 is REG_DWORD, whose bytes are stored lowest first. The number lines
    // need an explicit length, because building a string from a plain literal would stop at the
    // first zero byte: for SendEmailAfterAutoSaving it is 24 + 3 + 4 = 31.
    for (const std::string& line : {std::string("AutosaveFilename=1:<Title>") + '\0', std::string("AutosaveFormat=1:pdf") + '\0',
                                   std::string("UseAutosave=4:\x01\0\0\0", 17), std::string("AutoSaveStartStandardProgram=4:\x01\0\0\0", 35),
                                   std::string("SendEmailAfterAutoSaving=4:\0\0\0\0", 31)})
        EXPECT_NE(first.find(line), std::string::npos) << line;
}

TEST(PdfPrinter, MissingObjectAlertsAndTheSwitchKeepsTheContext) {
    // Clears any registration left for this user, so that the object is missing when CHECKPDF
    // looks for it.
    registerServer(false);
    const std::string winIni = windowsSection();
    // Starts as true so that the false expected below can only come from CHECKPDF.
    bool answer = true;
    EXPECT_TRUE(answersAlert([&] { answer = call("CHECKPDF").asLogical(); }));
    EXPECT_FALSE(answer);
    Value printer = fakePrinter();
    EXPECT_TRUE(answersAlert([&] { call("F_CAMIMPRE", {printer, text("Otra impresora")}); }));
    EXPECT_EQ(rt::send(printer, "hDC").asInt64(), 4321);
    EXPECT_EQ(rt::send(printer, "oFont").str(), "fuente");
    EXPECT_EQ(windowsSection(), winIni);
}

TEST(PdfPrinter, RegisteredObjectSwitchesAndRestoresWithoutWinIni) {
    // Its destructor removes the registration even when the ASSERT below leaves the test early.
    Registered registered;
    const std::string winIni = windowsSection();
    // Made without a word first, so that a failure cannot leave the alert waiting.
    HRESULT hr = E_FAIL;
    rt::send(win::ole::createObject("PDFCreator.clsPDFCreator", hr), "End");
    ASSERT_EQ(hr, S_OK);
    EXPECT_TRUE(call("CHECKPDF").asLogical());
    Value auto1 = rt::send(call("TOLEAUTO"), "New", {text("PDFCreator.clsPDFCreator")});
    EXPECT_NE(rt::send(auto1, "hObj").asInt64(), 0);
    rt::send(auto1, "End");

    Value printer = fakePrinter();
    call("F_CAMIMPRE", {printer, text("PDFCreator")});
    EXPECT_NE(rt::send(printer, "hDC").asInt64(), 4321);
    // Both fields must hold the one new context, and the font set for the old one must be gone.
    EXPECT_EQ(rt::send(printer, "hDCOut").asInt64(), rt::send(printer, "hDC").asInt64());
    EXPECT_TRUE(rt::send(printer, "oFont").isNil());
    EXPECT_EQ(windowsSection(), winIni);
    // The switch has already cleared the font, so one is set again; otherwise the nil check after
    // RESTAURAIMPRES would pass without it doing anything.
    rt::send(printer, "_oFont", {text("fuente")});
    call("RESTAURAIMPRES", {printer});
    EXPECT_TRUE(rt::send(printer, "oFont").isNil());
    EXPECT_EQ(windowsSection(), winIni);
}

TEST(PdfPrinter, ReportToPdfEndsWhenTheFolderIsNotChosen) {
    bool asked = false;
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770", "Elija Directorio para PDF") != nullptr; })
        .then([&] {
            asked = true;
            // Posts what pressing the dialog's Cancel button would send.
            PostMessageW(guitest::findWindow(L"#32770", "Elija Directorio para PDF"), WM_COMMAND, IDCANCEL, 0);
        });
    // Starts as a logical value, so the nil checked at the end must have been returned by REP2PDF.
    Value result = Value::logical(true);
    script.run([&] { result = call("REP2PDF", {Value::array({text("p1.wmf")}), fakePrinter()}); });
    EXPECT_TRUE(asked);
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(result.isNil());
}

}  // namespace pdfprinter_test
