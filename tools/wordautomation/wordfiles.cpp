// The word-processor stand-in's documents read from and written to their RTF files.
#include "tools/wordautomation/wordfiles.h"

#include <windows.h>

#include <memory>

#include "source/data/wordrtf.h"

namespace wordfiles {

namespace {

struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

// CreateFileW reports failure with INVALID_HANDLE_VALUE, which unique_ptr would take for a real
// handle. Turning it into null makes the usual test work and keeps the closer from running on it.
// While open, others may read the file but not write it.
FileHandle openFile(const std::wstring& file, DWORD access, DWORD creation) {
    HANDLE h = CreateFileW(file.c_str(), access, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    return FileHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// "el documento X" or "la plantilla X", and the words that agree with it.
struct Named {
    std::wstring the, The, damaged;
};
Named named(Role role, const std::wstring& file) {
    if (role == Role::Template) return {L"la plantilla " + file, L"La plantilla " + file, L"dañada o incompleta"};
    return {L"el documento " + file, L"El documento " + file, L"dañado o incompleto"};
}

bool readAll(const std::wstring& file, std::string& bytes) {
    FileHandle h = openFile(file, GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size{};
    // The limit of 2^31 - 1 bytes keeps the remaining size within the DWORD that ReadFile takes.
    if (!h || !GetFileSizeEx(h.get(), &size) || size.QuadPart > 0x7fffffff) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    // ReadFile may deliver less than was asked, so reading goes on from where it stopped.
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(h.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr)) return false;
        if (got == 0) break;   // shorter than it said: what is there
        done += got;
    }
    bytes.resize(done);
    return true;
}

}  // namespace

// Tells apart a file that is not there, one that cannot be read and one whose content is wrong, so
// the caller gets the fitting sentence in why. An empty name or a folder counts as not found. On
// success why is left alone.
bool load(const std::wstring& file, Role role, worddoc::Document& d, std::wstring& why) {
    const Named n = named(role, file);
    const DWORD attributes = file.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = L"No se encuentra " + n.the;
        return false;
    }
    std::string bytes;
    if (!readAll(file, bytes)) {
        why = L"No se puede leer " + n.the;
        return false;
    }
    switch (worddoc::fromRtf(bytes, d)) {
    case worddoc::ReadResult::Ok: return true;
    case worddoc::ReadResult::NotRtf: why = n.The + L" no es un archivo RTF"; return false;
    case worddoc::ReadResult::Damaged: why = n.The + L" está " + n.damaged; return false;
    }
    return false;
}

// Writes to a temporary file beside the target and then moves it into place, so a failure while
// writing leaves the earlier file as it was.
bool save(const worddoc::Document& d, const std::wstring& file, std::wstring& why) {
    const std::string rtf = worddoc::toRtf(d);
    const std::wstring temp = file + L".guardando~";
    bool ok = false;
    // The handle lives only inside this block: the file must be closed before it can be moved,
    // since it was opened without delete sharing.
    if (FileHandle h = openFile(temp, GENERIC_WRITE, CREATE_ALWAYS)) {
        DWORD written = 0;
        // A short write counts as a failure, and the flush comes before the move so that the new
        // name does not point at data still waiting in the cache.
        ok = WriteFile(h.get(), rtf.data(), static_cast<DWORD>(rtf.size()), &written, nullptr) && written == rtf.size() &&
             FlushFileBuffers(h.get());
    }
    ok = ok && MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileW(temp.c_str());
        why = L"No se pudo guardar el documento en " + file;
    }
    return ok;
}

// A colon also ends the path part, so "C:carta.rtf" gives "carta.rtf", as "C:\docs\carta.rtf"
// does.
std::wstring bareName(const std::wstring& file) {
    const size_t cut = file.find_last_of(L"\\/:");
    return cut == std::wstring::npos ? file : file.substr(cut + 1);
}

}  // namespace wordfiles
