#pragma once

#include <QString>

namespace arealyx {

// The message for the user of the exception being handled; call it only inside a catch block.
// A UserError gives its own text, a failed allocation says memory ran out, anything else its
// description.
QString CurrentErrorMessage();

} // namespace arealyx
