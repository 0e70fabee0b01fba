// The window side of the port as the native tests script it: no objects are made, the keys
// named are held down, a text is 10 pixels a character wide, colours stay as given, no sound
// plays, one local drive, no file is chosen and no resource library loads; what the logic
// asked of the windows is kept in order.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/shell/windowlibrary.h"

namespace apptest {

struct FakeWindowLibrary : app::ui::WindowLibrary {
    std::set<int> keysHeld;
    std::vector<std::string> asked;

    rt::Value makeFont(std::span<const rt::Value>) override { return rt::Value(); }
    rt::Value makePen(std::span<const rt::Value>) override { return rt::Value(); }
    rt::Value makeDialog() override { return rt::Value(); }
    void freeResources() override { asked.push_back("freeResources"); }
    void shellExecute(const rt::Value&, const std::string& verb, const std::string& file, const std::string&,
                      const std::string&, int) override {
        asked.push_back("shellExecute " + verb + " " + file);
    }
    void closeTopWindow(const std::string& title) override { asked.push_back("closeTopWindow " + title); }
    rt::Value activeWindow() override { return rt::Value::integer(0); }
    rt::Value firstTopWindow(const std::function<bool(const std::string&)>&) override { return rt::Value(); }
    void bringForward(const rt::Value&) override { asked.push_back("bringForward"); }
    void releaseCapture() override { asked.push_back("releaseCapture"); }
    std::string chooseFile(const std::string&, const std::string& title, int, const std::string&) override {
        asked.push_back("chooseFile " + title);
        return "";
    }
    void refresh() override {}
    bool keyDown(int virtualKey) override { return keysHeld.count(virtualKey) != 0; }
    int textWidth(const std::string& text) override { return static_cast<int>(text.size()) * 10; }
    int64_t lighterColour(int, int64_t colour) override { return colour; }
    bool playSound(const std::string&) override { return false; }
    std::vector<std::string> localDrives() override { return {"C:\\"}; }
    bool setResources(const std::string& name) override {
        asked.push_back("setResources " + name);
        return false;
    }
};

}  // namespace apptest
