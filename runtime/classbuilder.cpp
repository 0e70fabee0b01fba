// Building a class: inheritance of data and methods, accessors, registration and the
// class function.
#include <stdexcept>

#include "runtime/classes.h"
#include "runtime/dataslots.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// The class function: no arguments gives a bare instance, arguments run New with them.
Value classFunction(Frame& f) {
    // Every class shares this one function, so the symbol it was called through is what tells the
    // classes apart; build() stores the class there. A symbol without one yields NIL.
    const ClassDef* c = f.symbol ? f.symbol->cls : nullptr;
    if (!c) return Value();
    Value obj = newObject(c);
    if (f.count() == 0) return obj;
    return send(obj, "NEW", std::span<const Value>(f.slots, static_cast<size_t>(f.count())));
}

// A key enters methodOrder only the first time it is seen, so a message that replaces another
// keeps the earlier position and the order list has no duplicates. The loops that walk methodOrder
// rely on each key being present in the map. The key is copied first because m is moved from at
// the end.
void addMessage(ClassDef& c, Method m) {
    std::string key = m.name;
    if (!c.methods.count(key)) c.methodOrder.push_back(key);
    c.methods[key] = std::move(m);
}

// For data cName of class TFOO this gives the message CNAME with frame name TFOO:CNAME, or _CNAME
// and TFOO:_CNAME when assign is set. The owner's upper name must already be filled in.
Method accessor(const ClassDef* owner, const std::string& dataName, MethodKind kind, int index, bool assign) {
    Method m;
    m.name = (assign ? "_" : "") + upperName(dataName);
    m.kind = kind;
    m.index = index;
    m.assign = assign;
    m.owner = owner;
    m.frameName = owner->upper + ":" + m.name;
    return m;
}

}  // namespace

// Parents are kept by name and looked up in build(), so a parent has to be registered by then, not
// when the builder is made.
ClassBuilder::ClassBuilder(std::string_view name, std::initializer_list<std::string_view> parents)
    : def_(std::make_unique<ClassDef>()) {
    def_->name = std::string(name);
    def_->upper = upperName(name);
    for (std::string_view p : parents) parentNames_.emplace_back(p);
}

// Own declarations are kept aside (owner unset) until build() lays out the class.
ClassBuilder& ClassBuilder::data(std::string_view name, std::string_view typeName, Value init) {
    def_->data.push_back(DataDecl{std::string(name), std::string(typeName), std::move(init), nullptr});
    return *this;
}

// The entries pointer is stored, not the entries themselves, so the array must outlive build(),
// which reads it again in checkLists().
ClassBuilder& ClassBuilder::dataList(std::string_view listClass, int first, const DataEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) data(entries[i].name, entries[i].kind.typeName, entries[i].kind.init.value());
    listChecks_.push_back(ListCheck{std::string(listClass), first, entries, count});
    return *this;
}

// A list belongs to one class, and its enum numbers are the slots the layout gave its data.
void ClassBuilder::checkLists(const ClassDef& c) const {
    for (const ListCheck& l : listChecks_) {
        if (upperName(l.listClass) != c.upper)
            throw std::logic_error("class " + c.upper + ": data list of class " + upperName(l.listClass));
        for (size_t i = 0; i < l.count; ++i) {
            // With first = 3, entry 0 must sit at slot 3 and entry 2 at slot 5. An entry that
            // repeats an inherited name keeps the parent's slot, say 0, and so fails here.
            int at = slotIn(&c, l.entries[i].name);
            if (at != l.first + static_cast<int>(i))
                throw std::logic_error("class " + c.upper + ": data " + upperName(l.entries[i].name) +
                                       " sits at slot " + std::to_string(at) + ", its list says " +
                                       std::to_string(l.first + static_cast<int>(i)));
        }
    }
}

ClassBuilder& ClassBuilder::classData(std::string_view name, std::string_view typeName, Value init) {
    def_->classDataDecl.push_back(DataDecl{std::string(name), std::string(typeName), std::move(init), nullptr});
    return *this;
}

// Owner and frame name stay unset here because the final ClassDef does not exist yet; build()
// fills them in. Declaring the same name twice keeps the later function.
ClassBuilder& ClassBuilder::method(std::string_view name, NativeFn fn) {
    Method m;
    m.name = upperName(name);
    m.kind = MethodKind::Native;
    m.native = fn;
    addMessage(*def_, std::move(m));
    return *this;
}

ClassBuilder& ClassBuilder::method(std::string_view name, Value block) {
    Method m;
    m.name = upperName(name);
    m.kind = MethodKind::Block;
    m.block = std::move(block);
    addMessage(*def_, std::move(m));
    return *this;
}

ClassBuilder& ClassBuilder::virtualMethod(std::string_view name) {
    Method m;
    m.name = upperName(name);
    m.kind = MethodKind::Virtual;
    addMessage(*def_, std::move(m));
    return *this;
}

// Left null, the handler is taken in build() from the first parent that has one; the destructor
// follows the same rule.
ClassBuilder& ClassBuilder::onError(NativeFn fn) {
    def_->onError = fn;
    return *this;
}

ClassBuilder& ClassBuilder::destructor(NativeFn fn) {
    def_->destructor = fn;
    return *this;
}

// Layout: parents' data (first parent first, each name once), then own data (a name already
// inherited keeps its slot and takes the new type and default). Messages: inherited (first
// parent wins), then own data accessors, then own methods; later ones replace earlier ones.
ClassDef* ClassBuilder::build() {
    // A builder is good for one build(): def_ is moved out below, also when a later step throws.
    // The two checks up here come before that move and leave the builder as it was.
    if (!def_) throw std::logic_error("class already built");
    Runtime& rt = runtime();
    if (rt.classes.find(def_->upper)) throw std::logic_error("class already registered: " + def_->upper);

    std::unique_ptr<ClassDef> own = std::move(def_);
    // The class is laid out in a fresh ClassDef because inherited slots have to come before the
    // own ones, which were collected before any parent was looked up.
    auto c = std::make_unique<ClassDef>();
    c->name = own->name;
    c->upper = own->upper;
    c->onError = own->onError;
    c->destructor = own->destructor;
    // This address stays valid after registration: moving the unique_ptr into the registry does
    // not move the object, so owner pointers set from it remain good.
    const ClassDef* self = c.get();

    for (const std::string& pn : parentNames_) {
        const ClassDef* p = rt.classes.find(pn);
        if (!p) throw std::logic_error("class " + c->upper + ": unknown parent " + upperName(pn));
        c->parents.push_back(p);
    }

    // With parents A {a, b} and B {b, c} the slots become a=0, b=1, c=2. An own b then overwrites
    // slot 1, and an own d is appended as slot 3.
    for (const ClassDef* p : c->parents)
        for (const DataDecl& d : p->data)
            if (c->dataIndex(d.name) < 0) c->data.push_back(d);
    for (DataDecl& d : own->data) {
        d.owner = self;
        int at = c->dataIndex(d.name);
        if (at >= 0) c->data[static_cast<size_t>(at)] = d;
        else c->data.push_back(d);
    }

    for (const ClassDef* p : c->parents) {
        if (!c->onError) c->onError = p->onError;
        if (!c->destructor) c->destructor = p->destructor;
        for (const std::string& key : p->methodOrder) {
            if (c->methods.count(key)) continue;
            // The copy keeps the parent's owner and frame name, so Super and PROCNAME still refer
            // to the declaring class. A ClassData index is also left alone: it counts within the
            // owner's classData, and this class's classData receives only its own declarations.
            Method m = p->methods.at(key);
            // A parent's data slot may sit elsewhere in this layout.
            if (m.kind == MethodKind::Data) m.index = c->dataIndex(p->data[static_cast<size_t>(m.index)].name);
            addMessage(*c, std::move(m));
        }
    }

    for (const DataDecl& d : c->data) {
        // Inherited data already got their accessors, with slots remapped, in the loop above.
        // Redeclared data carry this class as owner, so they get new accessors here.
        if (d.owner != self) continue;
        int at = c->dataIndex(d.name);
        addMessage(*c, accessor(self, d.name, MethodKind::Data, at, false));
        addMessage(*c, accessor(self, d.name, MethodKind::Data, at, true));
    }
    for (DataDecl& d : own->classDataDecl) {
        d.owner = self;
        // The index is the size before the push, so the first class data declared here gets 0
        // whatever the parents have.
        int at = static_cast<int>(c->classData.size());
        c->classData.push_back(d.init);
        c->classDataDecl.push_back(d);
        addMessage(*c, accessor(self, d.name, MethodKind::ClassData, at, false));
        addMessage(*c, accessor(self, d.name, MethodKind::ClassData, at, true));
    }
    // Own methods go in last, so one named like a data item replaces its read accessor while the
    // _NAME form stays.
    for (const std::string& key : own->methodOrder) {
        Method m = own->methods.at(key);
        m.owner = self;
        m.frameName = c->upper + ":" + m.name;
        addMessage(*c, std::move(m));
    }

    // This must precede the registration, so that a list mismatch throws before the registry or
    // the symbol table has changed.
    checkLists(*c);
    ClassDef* reg = rt.classes.add(std::move(c));
    rt.symbols.defineLibrary(reg->upper, classFunction);
    Symbol& sym = rt.symbols.intern(reg->upper);
    if (sym.native == classFunction) sym.cls = reg;   // an application function keeps the name
    return reg;
}

}  // namespace rt
