#pragma once

#include "core/UserError.h"

namespace arealyx::cli {

// Wrong usage: the message says what is wrong; the caller adds the usage lines and exits 2.
class UsageError : public UserError {
public:
    using UserError::UserError;
};

} // namespace arealyx::cli
