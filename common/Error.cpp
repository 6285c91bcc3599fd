/*
 * An Error keeps its record together with a what() text such as "53: text", and CurrentErrObject
 * turns the exception being handled into such a record.
 */
#include "common/Error.h"

#include <new>

Error::Error(int32_t number, QString description)
    : m_record{number, std::move(description), 0}
    , m_what(QStringLiteral("%1: %2").arg(number).arg(m_record.Description).toStdString())
{
}

ErrObject CurrentErrObject()
{
    try {
        // Rethrowing when no exception is being handled calls std::terminate, so call this only
        // inside a catch block.
        throw;
    } catch (const Error& e) {
        return e.record();
    } catch (const std::bad_alloc&) {
        return {ErrNo::OutOfMemory, QStringLiteral("Nedostatek paměti"), 0};
    } catch (const std::exception& e) {
        return {ErrNo::InvalidProcedureCall, QString::fromLocal8Bit(e.what()), 0};
    } catch (...) {
        return {ErrNo::InvalidProcedureCall, QStringLiteral("Neznámá chyba"), 0};
    }
}
