#pragma once
#include <cstdint>
#include <exception>
#include <QString>
#include <string>

// The error record of a failure: the number, the system's own description, and the source
// line when the failing procedure numbers its lines (else 0). Number 0 means no failure.
struct ErrObject {
    int32_t Number = 0;
    QString Description;
    int32_t Line = 0;
};

// The one type host, database and runtime failures are thrown as.
class Error : public std::exception {
public:
    Error(int32_t number, QString description);
    int32_t number() const { return m_record.Number; }
    const QString& description() const { return m_record.Description; }
    const ErrObject& record() const { return m_record; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    ErrObject m_record;
    std::string m_what;
};

// Error numbers used across the system (runtime-style codes, so reports read familiar).
namespace ErrNo {
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t FileNotFound = 53;
constexpr int32_t DiskFull = 61;
constexpr int32_t PathFileAccess = 75;
constexpr int32_t ObjectRequired = 424;
constexpr int32_t ObjectVariableNotSet = 91;
constexpr int32_t InvalidUseOfNull = 94;
constexpr int32_t CancelError = 32755;  // a file dialog was cancelled
constexpr int32_t HostMemberFailed = 5917;  // the host refused a member for this object
constexpr int32_t ObjectDisconnected = -2147417848;  // the object's document is closed
constexpr int32_t DatabaseError = -2147467259;
}  // namespace ErrNo

// Turns whatever was caught into an error record (for use inside catch (...)).
ErrObject CurrentErrObject();
