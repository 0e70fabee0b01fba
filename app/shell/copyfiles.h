// COPYFILES: files copied block by block with a progress dialog ("COPY_FILES"). Each file is
// written beside its target under a temporary name and renamed into place once whole, so a
// failed write leaves the target as it was; the failure is told and ends the job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The window side: labels 110 "Origen: ..." and 120 "Destino: ...", meter 130 for the file,
// label 140 "Bytes copiados: ..." and meter 150 for the job.
class CopyFilesScreen {
public:
    virtual ~CopyFilesScreen() = default;
    virtual void open() = 0;
    virtual void file(const std::string& source, const std::string& target) = 0;
    virtual void progress(int64_t fileDone, int64_t fileSize, int64_t jobDone, int64_t jobSize) = 0;
    virtual void close() = 0;
};

inline constexpr size_t kCopyBlock = 10000;

// Copies sources[i] to targets[i] (application paths). Nothing is copied when a source is
// missing ("Archivo no encontrado: " + name). True when every file was copied.
bool copyFiles(const std::vector<std::string>& sources, const std::vector<std::string>& targets,
               size_t blockSize = kCopyBlock);

void registerCopyFilesFunctions();

}  // namespace app
