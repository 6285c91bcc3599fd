/*
 * Field reads and writes one column of its recordset's current row by index, and every call goes
 * to the recordset. The typed readers check the value first: Null gives error 94, a value of the
 * wrong kind gives 13, and a whole number out of range gives 6, each with a message naming the
 * field.
 */
#include "common/db/Field.h"

#include "common/Error.h"

#include <cmath>
#include <cstdint>

namespace db {
namespace {

Error nullValue(const QString& field)
{
    return Error(ErrNo::InvalidUseOfNull, QStringLiteral("Neplatné použití hodnoty Null (pole %1).").arg(field));
}

Error mismatch(const QString& field)
{
    return Error(ErrNo::TypeMismatch, QStringLiteral("Hodnota pole %1 nemá požadovaný typ.").arg(field));
}

// The value of the field as a number: Null and values that are no number (blobs among them)
// are errors naming the field.
double numberOf(const Field& field)
{
    const QVariant v = field.Value();
    if (!v.isValid())
        throw nullValue(field.Name());
    bool ok = false;
    // Byte arrays are refused before any conversion, so a blob whose bytes happen to read as
    // digits still counts as no number; ok stays false and the mismatch is thrown.
    const double d = v.typeId() == QMetaType::QByteArray ? 0 : v.toDouble(&ok);
    if (!ok)
        throw mismatch(field.Name());
    return d;
}

}  // namespace

QString Field::Name() const
{
    return m_rs->column(m_index).name;
}

FieldType Field::Type() const
{
    return m_rs->column(m_index).type;
}

int Field::DefinedSize() const
{
    return m_rs->column(m_index).size;
}

bool Field::Nullable() const
{
    return m_rs->column(m_index).nullable;
}

QVariant Field::Value() const
{
    return m_rs->value(m_index);
}

int32_t Field::toLong() const
{
    // Under the default rounding mode this rounds to the nearest whole number, with ties going to
    // the even one, so 2.5 gives 2 and 3.5 gives 4, before the range check.
    const double r = std::nearbyint(numberOf(*this));
    // The range test is negated so that NaN, which fails both comparisons, is also reported as too
    // large.
    if (!(r >= double(INT32_MIN) && r <= double(INT32_MAX)))
        throw Error(ErrNo::Overflow, QStringLiteral("Hodnota pole %1 je příliš velká.").arg(Name()));
    return int32_t(r);
}

float Field::toSingle() const
{
    // Narrowed to float with no checks beyond those in numberOf, so digits past float's precision
    // are dropped.
    return float(numberOf(*this));
}

QString Field::toText() const
{
    const QVariant v = Value();
    if (!v.isValid())
        throw nullValue(Name());
    // Only blobs are refused here; numbers and every other value come back in their string form.
    if (v.typeId() == QMetaType::QByteArray)
        throw mismatch(Name());
    return v.toString();
}

QByteArray Field::toBytes() const
{
    const QVariant v = Value();
    if (!v.isValid())
        throw nullValue(Name());
    // Only a blob passes; text is not turned into bytes.
    if (v.typeId() != QMetaType::QByteArray)
        throw mismatch(Name());
    return v.toByteArray();
}

void Field::setValue(const QVariant& value)
{
    m_rs->setValue(m_index, value);
}

}  // namespace db
