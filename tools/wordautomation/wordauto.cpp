// The word processor's stand-in ("Word.Application"): an in-process automation server of our
// own over a small document model (source/data/worddoc.h: typed text, paragraph and page breaks,
// text boxes with their text, tables, comments) and a log of every call it receives, one line
// each: the object's name, the member, and "(arguments)" for a call or "= value" for a property
// put. SaveAs writes the document as RTF; Documents.Open and Documents.Add with a template read
// such a file back (wordfiles.h). A call it refuses answers an automation error with its reason
// in Spanish. Members it has no model for answer an object of their own (named after the path
// that reached it) that stores what is put in it, so any chain of calls runs and is logged.
// The application registers itself as running (RegisterActiveObject) until it quits.
#include <windows.h>
#include <oaidl.h>
#include <oleauto.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "source/data/worddoc.h"
#include "tools/comserver/classfactory.h"
#include "tools/comserver/classkeys.h"
#include "tools/wordautomation/wordfiles.h"

namespace {

// {7C4D2E91-5A3B-4C6D-8E7F-1A2B3C4D5E61}
constexpr CLSID kClsid = {0x7c4d2e91, 0x5a3b, 0x4c6d, {0x8e, 0x7f, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x61}};
// Asked of an argument, answers our own node behind it (a range handed back to us).
// {7C4D2E91-5A3B-4C6D-8E7F-1A2B3C4D5E62}
constexpr IID kNodeIid = {0x7c4d2e91, 0x5a3b, 0x4c6d, {0x8e, 0x7f, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x62}};
// The identifier here is the text form of kClsid above. DllGetClassObject answers for kClsid while
// registration works from this row, so the two must be changed together.
constexpr comserver::ClassKeys kClasses[] = {
    {L"{7C4D2E91-5A3B-4C6D-8E7F-1A2B3C4D5E61}", L"Word.Application", L"Procesador de textos del sistema de nómina", false},
};

HMODULE module = nullptr;
// Nodes alive, counted up in Node's constructor and down in its destructor. DllCanUnloadNow
// refuses while it is above zero, since a client still holding a node would otherwise call into
// unloaded code.
LONG liveObjects = 0;
LONG locks = 0;
std::string callLog;

// The length is passed explicitly, so the count that comes back has no terminator in it and
// embedded nulls survive. Empty text returns early because WideCharToMultiByte treats a length of
// zero as an error.
std::string utf8(const std::wstring& w) {
    if (w.empty()) return "";
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring wideOf(const std::string& u) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, u.c_str(), static_cast<int>(u.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, u.c_str(), static_cast<int>(u.size()), out.data(), n);
    return out;
}

std::wstring lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// Member names get ids in the order first asked for; the first spelling is kept for the log.
std::vector<std::wstring>& memberNames() {
    static std::vector<std::wstring> names;
    return names;
}
// Matching ignores case: if "Documents" was asked for first and got 1, "DOCUMENTS" also gets 1.
// Ids are position plus one because DISPID 0 is reserved for an object's default member. The table
// is shared by every node and names are not removed from it, so an id a client has cached keeps
// its meaning on any node.
DISPID idOfName(const std::wstring& name) {
    auto& names = memberNames();
    const std::wstring key = lower(name);
    for (size_t i = 0; i < names.size(); ++i)
        if (lower(names[i]) == key) return static_cast<DISPID>(i + 1);
    names.push_back(name);
    return static_cast<DISPID>(names.size());
}

// Automation's mark for an optional argument left out in the middle of a call, as in Add(,
// "texto"). It still takes up its position, so the arguments after it keep their indexes.
bool missing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

// A value that cannot be turned into text gives an empty string, not an error. VARIANT_ALPHABOOL
// makes a boolean come out as a word instead of -1 or 0, and SysStringLen keeps text that has
// nulls inside it.
std::wstring textOf(const VARIANT& v) {
    VARIANT t;
    VariantInit(&t);
    std::wstring out;
    if (SUCCEEDED(VariantChangeType(&t, const_cast<VARIANT*>(&v), VARIANT_ALPHABOOL, VT_BSTR)) && t.bstrVal) out.assign(t.bstrVal, SysStringLen(t.bstrVal));
    VariantClear(&t);
    return out;
}
// A value that will not convert counts as 0. The temporary needs no VariantClear, since a VT_R8
// owns nothing.
double numberOf(const VARIANT& v) {
    VARIANT t;
    VariantInit(&t);
    double out = 0;
    if (SUCCEEDED(VariantChangeType(&t, const_cast<VARIANT*>(&v), 0, VT_R8))) out = t.dblVal;
    return out;
}

class Node;
std::string shown(const VARIANT& v);

using worddoc::Box;
using worddoc::Comment;
using worddoc::Document;

// The state shared by all nodes that descend from one application object; each node holds it by
// shared_ptr, so it outlives the application node if others remain. In the code here active is
// either null or one of docs, and both Close and Quit have to keep it so. The made counter numbers
// new documents and does not go back when one is closed.
struct Model {
    std::vector<std::shared_ptr<Document>> docs;
    std::shared_ptr<Document> active;
    int made = 0;
    bool quit = false;
    DWORD running = 0;   // the running-object registration, 0 when none
};

// What a node stands for.
enum class Kind { Generic, Application, Documents, Document, Selection, Shapes, Box, Frame, BoxText, BoxFont,
                  // LastParagraph serves both for Paragraphs.Last and for its Range, and Cell both
                  // for a cell and for its Range, because the two objects of each pair act on the
                  // same text.
                  LastParagraph, Range, Find, Tables, Table, Cell, Comments, Comment, CommentText };

// One class plays every object of the automation model: kind_ picks the branch in callMember and
// putMember, and the public fields say which piece of the document it acts on. Invoke unpacks and
// logs a call, then hands it to one of those two. Which fields must be set depends on the kind:
// box for the text box kinds, note for the comment kinds, table with row and column for a cell,
// doc with start and end for a range.
class Node final : public IDispatch {
public:
    Node(Kind kind, std::wstring name, std::shared_ptr<Model> model) : kind_(kind), name_(std::move(name)), model_(std::move(model)) {
        InterlockedIncrement(&liveObjects);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // kNodeIid is answered with the same IDispatch pointer as the others. nodeOf relies on
        // that when it casts back to Node.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kNodeIid) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object may be gone by the time it is returned.
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (n) *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // No name is refused, which is what lets a client bind to members that have no model here.
    // Whether the member does anything is decided later, in Invoke.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (!names || !ids) return E_POINTER;
        for (UINT i = 0; i < count; ++i) ids[i] = idOfName(names[i]);
        return S_OK;
    }
    // Runs one call or property put. The arguments are copied into natural order, the line is
    // logged before anything is executed, so refused calls show up too, and the member then goes
    // to putMember or callMember. All argument copies are cleared on every path after that, and
    // the answer is either moved to the caller or released.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* params, VARIANT* result, EXCEPINFO* failure,
                                     UINT*) override {
        // Ids run from 1 to the size of the name table. Zero and the negative ids that automation
        // reserves fall outside it and are turned down before the table is indexed.
        if (id < 1 || static_cast<size_t>(id) > memberNames().size()) return DISP_E_MEMBERNOTFOUND;
        const std::wstring& member = memberNames()[static_cast<size_t>(id - 1)];
        std::vector<VARIANT> args;
        // DISPPARAMS holds arguments last to first, so walking down from cArgs - 1 restores the
        // written order: with three, indexes 2, 1, 0. The value of a property put sits at
        // rgvarg[0] and therefore ends up as args.back(). VariantCopyInd also follows by-reference
        // variants, so the code below sees plain values only.
        for (UINT i = params ? params->cArgs : 0; i-- > 0;) {
            VARIANT a;
            VariantInit(&a);
            VariantCopyInd(&a, &params->rgvarg[i]);
            args.push_back(a);
        }
        std::string line = utf8(name_) + "." + utf8(member);
        if (kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            line += " = " + (args.empty() ? std::string() : shown(args.back()));
        } else {
            line += "(";
            for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + shown(args[i]);
            line += ")";
        }
        callLog += line + "\n";
        VARIANT answer;
        VariantInit(&answer);
        const bool put = (kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        // Cleared for each call so that the reason of an earlier refusal is not reported with a
        // later one.
        why_.clear();
        HRESULT hr = E_UNEXPECTED;
        try {
            hr = put ? putMember(lower(member), args.empty() ? answer : args.back()) : callMember(member, lower(member), args, answer);
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;   // nothing thrown goes back across the interface
        } catch (...) {
            hr = fail(L"Error interno del procesador de textos en " + member);
        }
        for (VARIANT& a : args) VariantClear(&a);
        // The answer's contents pass to the caller without a copy, so it must not be cleared here
        // as well. When the caller wants no result, clearing it releases the node that was just
        // made.
        if (SUCCEEDED(hr) && result) *result = answer;
        else VariantClear(&answer);
        // Only a refusal made through fail() carries text. Other errors, such as DISP_E_BADINDEX
        // for a cell outside its table, go back as a bare code. The strings allocated here become
        // the caller's to free.
        if (hr == DISP_E_EXCEPTION && failure) {
            *failure = EXCEPINFO{};
            failure->bstrSource = SysAllocString(L"Word.Application");
            failure->bstrDescription = SysAllocString(why_.c_str());
            failure->scode = E_FAIL;
        }
        return hr;
    }

    // What the node stands for, set by whoever makes it.
    std::shared_ptr<Document> doc;
    std::shared_ptr<Box> box;
    std::shared_ptr<Comment> note;
    size_t table = 0, row = 0, column = 0;
    // Character offsets into the document's text, counted from 0, with end one past the last
    // character. Equal values mean an insertion point. They are not adjusted when the text changes
    // through another node, so the readers clamp them.
    long start = 0, end = 0;
    // Set by a successful Find. From then on the next search starts at end instead of start.
    bool searched = false;
    // Holding a reference here would make a cycle, because the range already holds its Find as a
    // child, and neither would ever be freed.
    Node* range = nullptr;   // a Find's range (its parent; not held)

private:
    // Private, so a node can die only through Release. Each child loses the reference the map
    // held, but a client may still hold the child, which is why a Find's pointer back to this node
    // is nulled before the release.
    ~Node() {
        for (auto& [k, v] : props_) VariantClear(&v);
        for (auto& [k, child] : children_) {
            if (child->range == this) child->range = nullptr;   // a Find does not outlive its range's data
            child->Release();
        }
        InterlockedDecrement(&liveObjects);
    }

    static void answerNode(VARIANT& out, Node* n) {
        out.vt = VT_DISPATCH;
        out.pdispVal = n;   // the caller's reference
    }
    static void answerBool(VARIANT& out, bool b) {
        out.vt = VT_BOOL;
        out.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    }
    static void answerLong(VARIANT& out, long n) {
        out.vt = VT_I4;
        out.lVal = n;
    }
    static void answerText(VARIANT& out, const std::wstring& s) {
        out.vt = VT_BSTR;
        out.bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    }

    // Copies what the parent points at, so a chain like Shapes, box, TextFrame, TextRange keeps
    // acting on one document and box. The offsets, row and column are not copied; whoever needs
    // them sets them after the call. The new node starts with one reference, which goes to the
    // caller or to children_.
    Node* make(Kind kind, const std::wstring& name) {
        auto* n = new Node(kind, name, model_);
        n->doc = doc;
        n->box = box;
        n->note = note;
        n->table = table;
        return n;
    }
    // The child of that member, made once and kept; a reference for the caller.
    Node* child(const std::wstring& key, const std::wstring& member, Kind kind) {
        // The key is the lower-case name, so Font and FONT reach the same child, and properties
        // put on it are still there the next time. The kind matters only on the first request. The
        // map keeps the reference the node was born with, and AddRef provides the caller's.
        auto it = children_.find(key);
        if (it == children_.end()) it = children_.emplace(key, make(kind, name_ + L"." + member)).first;
        it->second->AddRef();
        return it->second;
    }
    // A refusal: DISP_E_EXCEPTION, with the reason the caller gets.
    HRESULT fail(std::wstring why) {
        why_ = std::move(why);
        return DISP_E_EXCEPTION;
    }
    // Our own node behind an argument, or null (not held: the argument holds it).
    static Node* nodeOf(const VARIANT* v) {
        if (!v || v->vt != VT_DISPATCH || !v->pdispVal) return nullptr;
        void* n = nullptr;
        if (FAILED(v->pdispVal->QueryInterface(kNodeIid, &n)) || !n) return nullptr;
        Node* node = static_cast<Node*>(static_cast<IDispatch*>(n));
        // Gives back the reference QueryInterface added. The pointer stays valid only while the
        // argument's variant lives, that is, until Invoke clears its copies.
        node->Release();
        return node;
    }
    // Each request makes a new node, so two answers for ActiveDocument share the Document but not
    // the properties or children kept on each node.
    Node* docNode(const std::shared_ptr<Document>& d) {
        Node* n = new Node(Kind::Document, d->name, model_);
        n->doc = d;
        return n;
    }
    Node* rangeNode(const std::wstring& name, long s, long e) {
        Node* n = make(Kind::Range, name);
        n->start = s;
        n->end = e;
        return n;
    }

    // Members with a model behind them change it first. Then every put, modelled or not, is also
    // stored in props_ under its lower-case name, which is where callMember finds members without
    // a getter of their own and where a Find picks up its Text and Wrap.
    HRESULT putMember(const std::wstring& key, const VARIANT& value) {
        if (kind_ == Kind::BoxText && key == L"text") box->text = textOf(value);
        else if (kind_ == Kind::BoxFont && key == L"size") box->size = numberOf(value);
        else if (kind_ == Kind::Box && key == L"height") box->height = numberOf(value);
        else if (kind_ == Kind::Range && key == L"text") replaceRange(textOf(value));
        else if (kind_ == Kind::Cell && key == L"text") cellText() = textOf(value);
        else if (kind_ == Kind::CommentText && key == L"text") note->text = textOf(value);
        else if (kind_ == Kind::Comment && key == L"author") note->author = textOf(value);
        else if (kind_ == Kind::Comment && key == L"initial") note->initials = textOf(value);
        // A slot seen for the first time is created zeroed, which is VT_EMPTY, so clearing it is
        // harmless.
        VARIANT& slot = props_[key];
        VariantClear(&slot);
        return VariantCopy(&slot, const_cast<VARIANT*>(&value));
    }

    // Looks the cell up by index each time instead of keeping a pointer, because adding another
    // table can move the vectors in memory. Row and column were checked when Table.Cell made the
    // node.
    std::wstring& cellText() {
        auto& rows = doc->tables[table];
        return rows[row][column];
    }

    // Through the model, so the comments move with the text.
    void replaceRange(const std::wstring& with) { std::tie(start, end) = doc->replace(start, end, with); }
    // The text may have shrunk since the range was made. With offsets 5 to 9 and a text now 6
    // long, the answer is the one character at 5; with both offsets beyond the end it is empty.
    // Clamping end against s keeps the length from going negative.
    std::wstring rangeText() const {
        const long s = std::clamp(start, 0L, doc->size()), e = std::clamp(end, s, doc->size());
        return doc->text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
    }

    // First the members that the node's kind models, then the last-paragraph chain, then stored
    // properties, and finally a generic object. A branch that does not know the member breaks out
    // of the switch to reach those later steps, so an unknown member is not an error. The order
    // matters: a modelled getter wins over the copy that putMember stored.
    HRESULT callMember(const std::wstring& member, const std::wstring& key, std::vector<VARIANT>& args, VARIANT& out) {
        // Null both for an argument beyond the end and for one marked as left out, so each member
        // has a single test for applying its default.
        auto arg = [&](size_t i) -> const VARIANT* { return i < args.size() && !missing(args[i]) ? &args[i] : nullptr; };
        Model& m = *model_;
        switch (kind_) {
        case Kind::Application:
            if (key == L"documents") return answerNode(out, child(key, member, Kind::Documents)), S_OK;
            if (key == L"selection") return answerNode(out, child(key, member, Kind::Selection)), S_OK;
            if (key == L"activedocument") {
                if (!m.active) return fail(L"No hay ningún documento abierto");
                return answerNode(out, docNode(m.active)), S_OK;
            }
            if (key == L"quit") {
                // Nodes a client still holds keep their own document alive through doc, so they
                // remain usable after the lists are emptied. Zeroing the registration makes a
                // second Quit skip the revoke.
                m.quit = true;
                if (m.running) RevokeActiveObject(m.running, nullptr);
                m.running = 0;
                m.docs.clear();
                m.active.reset();
                return S_OK;
            }
            break;
        case Kind::Documents:
            if (key == L"count") return answerLong(out, static_cast<long>(m.docs.size())), S_OK;
            // Open(FileName): the file's document, named after it. Add(Template): a new
            // document, holding the template's content when one is named.
            if (key == L"add" || key == L"open") {
                auto d = std::make_shared<Document>();
                const bool open = key == L"open";
                const std::wstring file = arg(0) ? textOf(*arg(0)) : L"";
                // Open reads a file even when the name is empty, and load then refuses it; Add
                // with no template skips reading and starts blank. A failed load returns before
                // the document joins the list and before a number is used up, so the active
                // document and the next "DocumentoN" are unaffected.
                if (open || !file.empty()) {
                    std::wstring why;
                    if (!wordfiles::load(file, open ? wordfiles::Role::Document : wordfiles::Role::Template, *d, why)) return fail(why);
                    if (open) d->file = file;
                }
                d->name = open ? wordfiles::bareName(d->file) : L"Documento" + std::to_wstring(++m.made);
                m.docs.push_back(d);
                m.active = d;
                return answerNode(out, docNode(d)), S_OK;
            }
            break;
        case Kind::Document:
            if (key == L"name") return answerText(out, doc->name), S_OK;
            if (key == L"fullname") return answerText(out, doc->file.empty() ? doc->name : doc->file), S_OK;
            if (key == L"comments") return answerNode(out, child(key, member, Kind::Comments)), S_OK;
            if (key == L"range") {
                // Offsets are not clamped here but refused. In a text of 10 characters, Range(3,
                // 7) covers characters 3 to 6, Range(4, 4) is an insertion point, and Range(5, 12)
                // is an error. Without arguments it spans the whole document.
                const long s = arg(0) ? static_cast<long>(numberOf(*arg(0))) : 0;
                const long e = arg(1) ? static_cast<long>(numberOf(*arg(1))) : doc->size();
                if (s < 0 || e < s || e > doc->size()) return fail(L"El rango pedido está fuera del documento " + doc->name);
                return answerNode(out, rangeNode(name_ + L".Range", s, e)), S_OK;
            }
            if (key == L"shapes") return answerNode(out, child(key, member, Kind::Shapes)), S_OK;
            if (key == L"tables") return answerNode(out, child(key, member, Kind::Tables)), S_OK;
            if (key == L"content") return answerNode(out, rangeNode(name_ + L".Content", 0, static_cast<long>(doc->text.size()))), S_OK;
            if (key == L"saveas") {
                std::wstring why;
                // Without an argument the document goes back to the file it was opened from, or,
                // if it has none, to a file named like the document.
                const std::wstring file = arg(0) ? textOf(*arg(0)) : doc->file.empty() ? doc->name : doc->file;
                return wordfiles::save(*doc, file, why) ? S_OK : fail(why);
            }
            if (key == L"close") {
                // Nothing is saved. The active document changes only if it is the one being
                // closed, and then the one most recently added to the list takes over.
                std::erase(m.docs, doc);
                if (m.active == doc) m.active = m.docs.empty() ? nullptr : m.docs.back();
                return S_OK;
            }
            break;
        case Kind::Selection:
            // A selection has no position of its own: typing goes to the end of whichever document
            // is active at that moment. doc_() makes a document first when there is none.
            if (key == L"typetext") doc_().append(arg(0) ? textOf(*arg(0)) : L"");
            else if (key == L"typeparagraph") doc_().append(L"\r");
            else if (key == L"insertbreak") doc_().append(L"\f");
            else if (key == L"range") {
                // doc_() must run before model_->active is read below, since it may be what
                // creates the active document. The selection's own doc is not set, so the range is
                // given one explicitly.
                const long at = static_cast<long>(doc_().text.size());
                Node* r = rangeNode(L"Selection.Range", at, at);
                r->doc = model_->active;
                return answerNode(out, r), S_OK;
            } else break;
            return S_OK;
        case Kind::Shapes:
            if (key == L"addtextbox") {
                auto b = std::make_shared<Box>();
                // The arguments follow Word's AddTextbox(Orientation, Left, Top, Width, Height),
                // so the width is at index 3 and the height at 4. Orientation and position appear
                // in the log but are not kept in the box.
                b->width = arg(3) ? numberOf(*arg(3)) : 0;
                b->height = arg(4) ? numberOf(*arg(4)) : 0;
                doc->boxes.push_back(b);
                Node* n = make(Kind::Box, L"Cuadro" + std::to_wstring(doc->boxes.size()));
                n->box = b;
                return answerNode(out, n), S_OK;
            }
            if (key == L"addline" || key == L"addshape") {
                return answerNode(out, make(Kind::Generic, L"Forma" + std::to_wstring(++shapes_))), S_OK;
            }
            break;
        case Kind::Box:
            if (key == L"textframe") return answerNode(out, child(key, member, Kind::Frame)), S_OK;
            break;
        case Kind::Frame:
            if (key == L"textrange") return answerNode(out, child(key, member, Kind::BoxText)), S_OK;
            if (key == L"overflowing") return answerBool(out, box->overflowing()), S_OK;
            break;
        case Kind::BoxText:
            if (key == L"text") return answerText(out, box->text), S_OK;
            if (key == L"insertafter") return box->text += arg(0) ? textOf(*arg(0)) : L"", S_OK;
            if (key == L"insertparagraphafter") return box->text += L"\r", S_OK;
            if (key == L"font") return answerNode(out, child(key, member, Kind::BoxFont)), S_OK;
            if (key == L"paragraphs") return answerNode(out, child(key, member, Kind::Generic)), S_OK;
            break;
        case Kind::Range:
            if (key == L"start") return answerLong(out, start), S_OK;
            if (key == L"end") return answerLong(out, end), S_OK;
            if (key == L"text") return answerText(out, rangeText()), S_OK;
            if (key == L"find") {
                // The Find is kept as this range's child, so the Text and Wrap put on it are still
                // there at Execute, and a match moves this very range.
                Node* f = child(key, member, Kind::Find);
                f->range = this;
                return answerNode(out, f), S_OK;
            }
            break;
        case Kind::Find:
            if (key == L"execute") return answerBool(out, execute()), S_OK;
            break;
        case Kind::Tables:
            if (key == L"add") {
                // Index 0 is the range where Word would put the table, which is not used here.
                // Rows and columns follow it and default to 1 each.
                const size_t rows = arg(1) ? static_cast<size_t>(numberOf(*arg(1))) : 1;
                const size_t cols = arg(2) ? static_cast<size_t>(numberOf(*arg(2))) : 1;
                doc->tables.emplace_back(rows, std::vector<std::wstring>(cols));
                Node* t = make(Kind::Table, L"Tabla" + std::to_wstring(doc->tables.size()));
                // An index and not a pointer, for the same reason as in cellText.
                t->table = doc->tables.size() - 1;
                return answerNode(out, t), S_OK;
            }
            break;
        case Kind::Table:
            if (key == L"cell") {
                const auto& rows = doc->tables[table];
                const size_t r = arg(0) ? static_cast<size_t>(numberOf(*arg(0))) : 0;
                const size_t c = arg(1) ? static_cast<size_t>(numberOf(*arg(1))) : 0;
                // Cells count from 1, so Cell(2, 3) becomes row 1, column 2 in the model. The row
                // test comes before rows[0] is read, which means a table without rows is refused
                // without touching it.
                if (r < 1 || r > rows.size() || c < 1 || c > rows[0].size()) return DISP_E_BADINDEX;
                Node* cell = make(Kind::Cell, name_ + L".Cell(" + std::to_wstring(r) + L"," + std::to_wstring(c) + L")");
                cell->row = r - 1;
                cell->column = c - 1;
                return answerNode(out, cell), S_OK;
            }
            break;
        case Kind::Comments:
            if (key == L"count") return answerLong(out, static_cast<long>(doc->comments.size())), S_OK;
            if (key == L"add") return addComment(arg(0), arg(1) ? textOf(*arg(1)) : L"", out);
            if (key == L"item") {
                const long n = arg(0) ? static_cast<long>(numberOf(*arg(0))) : 0;
                // Items are numbered from 1 by their current place in the list. After deleting
                // comment 1, the former 2 answers as Item(1).
                if (n < 1 || n > static_cast<long>(doc->comments.size())) return fail(L"No existe el comentario " + std::to_wstring(n));
                return answerNode(out, commentNode(doc->comments[static_cast<size_t>(n - 1)], n)), S_OK;
            }
            break;
        case Kind::Comment:
            if (key == L"range") return answerNode(out, child(key, member, Kind::CommentText)), S_OK;
            if (key == L"scope") return answerNode(out, rangeNode(name_ + L".Scope", note->start, note->end)), S_OK;
            if (key == L"author") return answerText(out, note->author), S_OK;
            if (key == L"initial") return answerText(out, note->initials), S_OK;
            // Takes the comment out of the document only. Nodes that already point at it share
            // ownership through note and can still read it.
            if (key == L"delete") return std::erase(doc->comments, note), S_OK;
            break;
        case Kind::CommentText:
            if (key == L"text") return answerText(out, note->text), S_OK;
            break;
        case Kind::Cell:
            if (key == L"range") {
                Node* r = make(Kind::Cell, name_ + L".Range");
                r->row = row;
                r->column = column;
                return answerNode(out, r), S_OK;
            }
            if (key == L"insertafter") return cellText() += arg(0) ? textOf(*arg(0)) : L"", S_OK;
            break;
        default:
            break;
        }
        // Paragraphs.Last.Range.Delete of a box's text: its last paragraph goes.
        if (kind_ == Kind::Generic && box && key == L"last" && name_.ends_with(L".Paragraphs"))
            return answerNode(out, child(key, member, Kind::LastParagraph)), S_OK;
        if (kind_ == Kind::LastParagraph && key == L"range") return answerNode(out, child(key, member, Kind::LastParagraph)), S_OK;
        if (kind_ == Kind::LastParagraph && key == L"delete") {
            std::wstring& t = box->text;
            // A closing mark belongs to the last paragraph, so the search for the previous mark
            // starts before it. From "a\rb\r" it looks back from position 2, finds the mark at 1
            // and leaves "a"; "a\rb" also leaves "a". With no earlier mark the whole text goes,
            // and for a lone "\r" the start wraps to npos, finds 0 and empties it.
            const size_t cut = t.empty() ? 0 : t.rfind(L'\r', t.size() - 1 - (t.back() == L'\r' ? 1 : 0));
            t.erase(cut == std::wstring::npos ? 0 : cut);
            return S_OK;
        }
        // A property put before reads back; anything else is an object of its own.
        if (args.empty()) {
            auto p = props_.find(key);
            if (p != props_.end()) return VariantCopy(&out, &p->second);
        }
        // Kept as a child, so what is put on an unmodelled object such as Font is found again when
        // the client walks the same path.
        if (args.empty()) return answerNode(out, child(key, member, Kind::Generic)), S_OK;
        // With arguments: an object of its own for this call (Columns(2), PrintOut(...)).
        std::wstring called = name_ + L"." + member + L"(";
        for (size_t i = 0; i < args.size(); ++i) called += (i ? L", " : L"") + wideOf(shown(args[i]));
        // Not kept: the same call made twice gives two separate objects, and properties put on one
        // do not show on the other. The arguments become part of the name so that later log lines
        // tell which object was meant.
        return answerNode(out, make(Kind::Generic, called + L")")), S_OK;
    }

    // Comments.Add(Range, Text): a comment over the range's text, or over nothing at the end of
    // the text without one. A range of another document is refused.
    HRESULT addComment(const VARIANT* where, const std::wstring& text, VARIANT& out) {
        // An explicit empty or null value counts as no range at all, whereas any other value that
        // is not one of our ranges is refused below.
        if (where && (where->vt == VT_EMPTY || where->vt == VT_NULL)) where = nullptr;
        const Node* r = nodeOf(where);
        if (where && (!r || r->kind_ != Kind::Range || r->doc != doc))
            return fail(L"El comentario debe ir sobre un rango del documento " + doc->name);
        auto c = std::make_shared<Comment>();
        // Clamped because the range may be older than the last edit: 15 to 30 in a text now 20
        // long becomes 15 to 20. The end is held at or after the start.
        c->start = r ? std::clamp(r->start, 0L, doc->size()) : doc->size();
        c->end = r ? std::clamp(r->end, c->start, doc->size()) : c->start;
        c->text = text;
        doc->comments.push_back(c);
        return answerNode(out, commentNode(c, static_cast<long>(doc->comments.size()))), S_OK;
    }
    Node* commentNode(const std::shared_ptr<Comment>& c, long n) {
        Node* node = make(Kind::Comment, L"Comentario" + std::to_wstring(n));
        node->note = c;
        return node;
    }

    // The active document, created on demand and numbered from the same counter as Documents.Add,
    // so typing works without adding a document first.
    Document& doc_() {
        if (!model_->active) {
            auto d = std::make_shared<Document>();
            d->name = L"Documento" + std::to_wstring(++model_->made);
            model_->docs.push_back(d);
            model_->active = d;
        }
        return *model_->active;
    }

    // Find forward from the range's end (its start the first time); wrapping when Wrap is 1.
    bool execute() {
        // The pointer is null once the range has been destroyed while the client still held its
        // Find. The answer is then simply not found.
        if (!range || !range->doc) return false;
        auto p = props_.find(L"text");
        const std::wstring what = p == props_.end() ? L"" : textOf(p->second);
        if (what.empty()) return false;
        const std::wstring& text = range->doc->text;
        // Clamped in case the text has become shorter than the range's offsets.
        const size_t from = static_cast<size_t>(std::clamp(range->searched ? range->end : range->start, 0L, static_cast<long>(text.size())));
        size_t at = text.find(what, from);
        auto w = props_.find(L"wrap");
        if (at == std::wstring::npos && w != props_.end() && numberOf(w->second) == 1) at = text.find(what);
        if (at == std::wstring::npos) return false;
        range->start = static_cast<long>(at);
        range->end = static_cast<long>(at + what.size());
        range->searched = true;
        return true;
    }

    // Starts at 1: the creator owns the first reference and must pass it on or release it.
    LONG refs_ = 1;
    Kind kind_;
    std::wstring name_;
    std::shared_ptr<Model> model_;
    std::map<std::wstring, VARIANT> props_;
    std::map<std::wstring, Node*> children_;
    // Lines and shapes share this counter, so a line followed by a shape gives Forma1 and Forma2.
    int shapes_ = 0;
    std::wstring why_;   // the reason of the last refusal
};

// Writes a value for the log, and also for the names of objects reached by a call with arguments.
// An argument left out shows as nothing, so a call logs as Add(, "x").
std::string shown(const VARIANT& v) {
    if (missing(v)) return "";
    switch (v.vt) {
    case VT_EMPTY: case VT_NULL: return "nil";
    case VT_BOOL: return v.boolVal ? ".T." : ".F.";
    case VT_BSTR: return "\"" + utf8(textOf(v)) + "\"";
    case VT_DISPATCH: return "objeto";
    default: break;
    }
    // VT_ARRAY is a flag combined with the element type, so no case of the switch can match it and
    // it is tested apart.
    if (v.vt & VT_ARRAY) return "{...}";
    char buf[32];
    // %g drops needless zeros, so 2.0 shows as 2, but it keeps six significant digits: 1234567
    // shows as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", numberOf(v));
    return buf;
}

// A new application, registered as the running one until it quits.
IUnknown* newApplication() {
    auto model = std::make_shared<Model>();
    auto* app = new (std::nothrow) Node(Kind::Application, L"Application", model);
    if (!app) return nullptr;
    callLog += "Application creada\n";
    // A weak registration, so that being listed as running does not by itself keep the application
    // alive. The cookie is written into the shared model, where Quit finds it to revoke the entry.
    RegisterActiveObject(static_cast<IDispatch*>(app), kClsid, ACTIVEOBJECT_WEAK, &model->running);
    return static_cast<IDispatch*>(app);
}

comserver::ClassFactory factory(newApplication, locks);

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Kept for DllRegisterServer, which passes this module's handle on to registerServer.
        module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return comserver::classObject(clsid, iid, out, {{kClsid, factory}});
}

// Both counts must be zero: nodes held by clients, and the locks counter that was handed to the
// class factory.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return liveObjects == 0 && locks == 0 ? S_OK : S_FALSE; }
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() { return comserver::registerServer(module, kClasses); }
extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() { return comserver::unregisterServer(kClasses); }

// The tests' view: the calls received since the last clearing (UTF-8 lines).
extern "C" int WINAPI WordLog(char* out, int size) {
    const int n = static_cast<int>(callLog.size());
    if (out && size > 0) lstrcpynA(out, callLog.c_str(), size);
    return n;
}
extern "C" void WINAPI WordLogClear() { callLog.clear(); }
