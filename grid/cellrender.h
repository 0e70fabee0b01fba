// The data grid's cell renderer (TSDRAWCELL) and what its callers may ask of it.
#pragma once

namespace win::grid {

// Pens and brushes the cell renderer made and has not yet deleted: 0 between calls.
int cellRendererLiveObjects();

}  // namespace win::grid
