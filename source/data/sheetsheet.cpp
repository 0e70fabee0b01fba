// A sheet of the spreadsheet application and its page set-up (sheetobjects.h).
#include <algorithm>

#include "source/data/sheetobjects.h"

namespace office::sheet {

namespace {

// Remembers what the page set-up is told (by member, upper case) in the sheet; reads give it back.
class PageSetup final : public AutoObject {
public:
    PageSetup(std::shared_ptr<Session> s, Place place) : AutoObject(std::move(s)), place_(std::move(place)) {}
    std::string path() const override { return place_.sheetPath() + ".PageSetup"; }

protected:
    // Any member name is accepted: a Put files the text under that name, and every other kind of
    // call reads it back, so this handler has no unknown member to report.
    CallResult handle(const std::string& m, CallKind kind, std::vector<AutoValue>& args) override {
        if (!place_.alive()) return CallResult::fail("La hoja ya no existe");
        // The settings belong to the sheet, not to this object. The sheet hands out a new
        // PageSetup at each request, and all of them see the same values through this reference.
        auto& setup = place_.sheet->pageSetup;
        if (kind == CallKind::Put) {
            // The assigned value is the last argument. It is kept as text, so a number put here
            // reads back as a text value.
            setup[m] = args.empty() ? std::string() : args.back().asText();
            return CallResult::ok();
        }
        auto it = setup.find(m);
        // A setting nobody has put answers an empty value, not an error.
        return CallResult::ok(it == setup.end() ? AutoValue::empty() : AutoValue::ofText(it->second));
    }

private:
    Place place_;
};

// Answers for one sheet of a book. It holds only a pointer to the sheet, which the book owns, so
// it can outlive the sheet it stands for.
class SheetObject final : public AutoObject {
public:
    SheetObject(std::shared_ptr<Session> s, AppPtr app, Place place)
        : AutoObject(std::move(s)), app_(std::move(app)), place_(std::move(place)) {}
    std::string path() const override { return place_.sheetPath(); }

protected:
    CallResult handle(const std::string& m, CallKind kind, std::vector<AutoValue>& args) override {
        // Must come before the references below are bound: the program may still hold this object
        // after the sheet was deleted.
        if (!place_.alive()) return CallResult::fail("La hoja ya no existe");
        Workbook& book = *place_.book;
        Sheet& sheet = *place_.sheet;
        if (m == "NAME") {
            if (kind == CallKind::Put && !args.empty()) {
                const std::string name = args.back().asText();
                Sheet* other = book.sheetNamed(name);
                // Finding this same sheet under the name is allowed, so giving a sheet the name it
                // already has succeeds; an empty name or another sheet's is refused.
                if (name.empty() || (other && other != &sheet)) return CallResult::fail("Nombre de hoja no válido: " + name);
                sheet.name = name;
            }
            return CallResult::ok(AutoValue::ofText(sheet.name));
        }
        if (m == "INDEX") return CallResult::ok(AutoValue::ofNumber(index() + 1));
        // These members are answered as if asked of a range that covers the whole sheet, from row
        // 1, column 1 to the last of each.
        if (isSheetMember(m)) return rangeMember(session(), app_, {place_.book, &sheet, {1, 1, kMaxRows, kMaxCols}}, m, args);
        if (m == "USEDRANGE") return CallResult::ok(AutoValue::ofObject(makeRange(session(), app_, {place_.book, &sheet, sheet.used()})));
        if (m == "SELECT" || m == "ACTIVATE") {
            // Two levels change: the sheet becomes current in its book, and the book becomes
            // current in the application if it is in the open list.
            book.activeSheet = index();
            auto it = std::find(app_->books.begin(), app_->books.end(), place_.book);
            if (it != app_->books.end()) app_->activeBook = static_cast<int>(it - app_->books.begin());
            return CallResult::ok();
        }
        if (m == "DELETE") {
            if (book.sheets.size() < 2) return CallResult::fail("Un libro debe tener al menos una hoja");
            // The position is taken before erasing, which destroys the Sheet; neither sheet nor
            // place_.sheet may be used from there on.
            const int at = index();
            book.sheets.erase(book.sheets.begin() + at);
            // Keeps the active index inside the shorter list: with three sheets and the last (2)
            // active, deleting it leaves two and the index becomes 1.
            book.activeSheet = std::min(book.activeSheet, static_cast<int>(book.sheets.size()) - 1);
            return CallResult::ok(AutoValue::ofLogical(true));
        }
        if (m == "COPY" || m == "MOVE") return copyOrMove(m == "COPY", args);
        if (m == "PASTE") {
            const auto [row, col] = app_->active(&sheet);
            paste(*app_, *session(), sheet, row, col);
            return CallResult::ok();
        }
        if (m == "PAGESETUP") return CallResult::ok(AutoValue::ofObject(std::make_shared<PageSetup>(session(), place_)));
        if (m == "PROTECT" || m == "UNPROTECT") {
            sheet.protectedSheet = m == "PROTECT";
            return CallResult::ok();
        }
        if (m == "PRINTOUT") return CallResult::ok();
        if (m == "SHAPES" || m == "PICTURES" || m == "HPAGEBREAKS" || m == "CHARTOBJECTS" || m == "PIVOTTABLES" ||
            m == "PIVOTTABLEWIZARD")
            return CallResult::ok(AutoValue::ofObject(makeGeneric(session(), path() + "." + m)));
        return CallResult::unknown();
    }

private:
    // Zero-based position, searched by address each time because moves and deletions shift it. A
    // sheet not in the book would give the list's size, hence the alive() check first.
    int index() const {
        auto& sheets = place_.book->sheets;
        return static_cast<int>(std::find_if(sheets.begin(), sheets.end(), [&](auto& s) { return s.get() == place_.sheet; }) -
                                sheets.begin());
    }

    // Copy (a duplicate named "Name (2)") or Move, before the first argument's sheet or after
    // the second's; at the end without either.
    CallResult copyOrMove(bool copy, const std::vector<AutoValue>& args) {
        auto& sheets = place_.book->sheets;
        // Finds an argument's sheet by comparing path texts, "book!sheet". Anything that is not an
        // object, or whose path matches no sheet of this book, gives -1 and counts as left out.
        auto placeOf = [&](const AutoValue& v) -> int {
            if (v.kind != AutoValue::Kind::Object || !v.object) return -1;
            const std::string p = v.object->path();
            for (size_t i = 0; i < sheets.size(); ++i)
                if (p == place_.book->name + "!" + sheets[i]->name) return static_cast<int>(i);
            return -1;
        };
        const int before = args.size() > 0 ? placeOf(args[0]) : -1;
        const int after = args.size() > 1 ? placeOf(args[1]) : -1;
        std::unique_ptr<Sheet> moving;
        if (copy) {
            moving = std::make_unique<Sheet>(*place_.sheet);
            // Takes the first free number from 2 up: if "Name (2)" exists, the copy is "Name (3)".
            int n = 2;
            while (place_.book->sheetNamed(place_.sheet->name + " (" + std::to_string(n) + ")")) ++n;
            moving->name = place_.sheet->name + " (" + std::to_string(n) + ")";
        }
        Sheet* target = copy ? moving.get() : place_.sheet;
        // Positions become pointers before the list changes. Moving A after C in A, B, C: once A
        // is out, C stands at 1, so A goes in at 2, giving B, C, A; the old position of C would
        // point past the end.
        Sheet* beforeSheet = before >= 0 ? sheets[static_cast<size_t>(before)].get() : nullptr;
        Sheet* afterSheet = after >= 0 ? sheets[static_cast<size_t>(after)].get() : nullptr;
        if (!copy) {
            const int at = index();
            moving = std::move(sheets[static_cast<size_t>(at)]);
            sheets.erase(sheets.begin() + at);
        }
        auto positionOf = [&](Sheet* s) {
            return static_cast<int>(std::find_if(sheets.begin(), sheets.end(), [&](auto& p) { return p.get() == s; }) - sheets.begin());
        };
        int at = static_cast<int>(sheets.size());
        // The sheet to go before wins when both are given; with neither, the position stays at the
        // end.
        if (beforeSheet && beforeSheet != target) at = positionOf(beforeSheet);
        else if (afterSheet && afterSheet != target) at = positionOf(afterSheet) + 1;
        sheets.insert(sheets.begin() + at, std::move(moving));
        // The insertion gave the Sheet to the list without changing its address, so target still
        // finds it. The copied or moved sheet ends up active in its book.
        place_.book->activeSheet = positionOf(target);
        return CallResult::ok();
    }

    AppPtr app_;
    Place place_;
};

}  // namespace

// The sheet must belong to the book given, as its position and life are looked up there. The Place
// carries no cells of its own, hence the empty last part.
std::shared_ptr<AutoObject> makeSheet(std::shared_ptr<Session> s, AppPtr app, std::shared_ptr<Workbook> book, Sheet* sheet) {
    return std::make_shared<SheetObject>(std::move(s), std::move(app), Place{std::move(book), sheet, {}});
}

}  // namespace office::sheet
