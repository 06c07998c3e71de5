/*
 * Rethrows the exception being handled so that its type picks the text; with none being handled,
 * the bare throw would end the program through std::terminate.
 */
#include "core/ErrorMessage.h"

#include "core/UserError.h"

#include <exception>
#include <new>

namespace arealyx {

QString CurrentErrorMessage()
{
    try {
        throw;
    } catch (const UserError& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Not enough memory to complete the command.");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unexpected error.");
    }
}

} // namespace arealyx
