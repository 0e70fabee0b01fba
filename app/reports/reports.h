// The reports and scripts layer of the application.
#pragma once

namespace app::reports {

// Registers the functions callable by name of this layer (application bindings).
void registerReportFunctions();

}  // namespace app::reports
