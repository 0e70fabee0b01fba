// TDialog: modal and modeless dialogs from resource templates or built in memory.
#pragma once

namespace win {

void registerTDialog();

}  // namespace win
