// The resource tracker: every GDI handle the library's wrappers hand out is listed with a
// type tag and the call chain that made it, until the library deletes it.
#pragma once

#include <cstdint>
#include <string>

namespace win {

// LXADDRESOURCE's and LXDELRESOURCE's work, for the wrappers that make and delete handles.
void trackResource(uint64_t handle, const std::string& tag);
void untrackResource(uint64_t handle);

}  // namespace win
