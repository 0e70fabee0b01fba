// Another server's automation object handed to ours as an argument (a recordset given to
// Range.CopyFromRecordset), seen by the workbook model as one of its own objects: the model
// asks it members by name and it answers through its dispatch interface. The servers stay
// apart: nothing but IDispatch crosses.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <memory>

#include "source/data/officeauto.h"

namespace officeserver {

// The model's object over `d`, holding its own reference to it.
std::shared_ptr<office::AutoObject> foreignObject(IDispatch* d);
// The dispatch interface behind such an object (no reference added); null for any other.
IDispatch* foreignDispatch(const office::AutoObject* object);

}  // namespace officeserver
