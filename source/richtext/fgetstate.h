// The formatted-text editors' models, kept apart from their objects. Only the GUI thread
// touches them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace win {

struct FGetModel;   // tfget.h

struct FGetState {
    // Each editor's model under the key its object holds (nModel).
    std::map<int64_t, std::shared_ptr<FGetModel>> fgetModels;
    int64_t nextFGetModel = 1;
};

FGetState& fgetState();

}  // namespace win
