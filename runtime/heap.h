// Reference-counted heap cells shared by values (strings, arrays, hashes, blocks, objects).
//
// The run-time is single-threaded: counts are plain integers. Containers that can form
// cycles (arrays, hashes, objects, blocks) register with the collector (gc.h), which breaks
// unreachable cycles on a full collection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace rt {

enum class HeapKind : uint8_t { String, Array, Hash, Block, Object, Cell, Other };

// Bytes held by heap cells, kept for the memory statistics (in use and highest use).
struct MemoryStats {
    int64_t inUse = 0;
    int64_t highest = 0;
    int64_t cells = 0;
    void add(int64_t n) { inUse += n; if (inUse > highest) highest = inUse; }
    void sub(int64_t n) { inUse -= n; }
};
MemoryStats& memoryStats();

class HeapObj {
public:
    explicit HeapObj(HeapKind k) : kind_(k) { ++memoryStats().cells; }
    virtual ~HeapObj() { --memoryStats().cells; }
    HeapObj(const HeapObj&) = delete;
    HeapObj& operator=(const HeapObj&) = delete;

    void retain() { ++refs_; }
    void release() { if (--refs_ == 0) destroy(); }
    uint32_t refs() const { return refs_; }
    HeapKind kind() const { return kind_; }

    // Collector support: containers report the cells they reference and can drop them.
    virtual void forEachChild(void (*fn)(HeapObj*, void*), void* ctx) { (void)fn; (void)ctx; }
    virtual void clearChildren() {}

protected:
    // Objects override this to run a destructor method before being freed.
    virtual void destroy();

private:
    friend class Collector;
    uint32_t refs_ = 1;
    HeapKind kind_;
public:
    // Collector bookkeeping (valid only while a collection runs or for tracked cells).
    bool gcTracked = false;
    int32_t gcRefs = 0;
    HeapObj* gcPrev = nullptr;
    HeapObj* gcNext = nullptr;
};

// Intrusive smart pointer. `adopt` takes over the initial count of a fresh cell.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    static Ref adopt(T* p) { Ref r; r.p_ = p; return r; }
    explicit Ref(T* p) : p_(p) { if (p_) p_->retain(); }
    Ref(const Ref& o) : p_(o.p_) { if (p_) p_->retain(); }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U> Ref(const Ref<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    ~Ref() { if (p_) p_->release(); }
    Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T* detach() { T* p = p_; p_ = nullptr; return p; }
    bool operator==(const Ref& o) const { return p_ == o.p_; }
private:
    T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> make(A&&... a) { return Ref<T>::adopt(new T(std::forward<A>(a)...)); }

}  // namespace rt
