#pragma once
#include <cstdint>
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace db {

class Recordset;

// Column type codes, as the data-access library numbers them.
enum class FieldType : int {
    Other = 0,
    Integer = 3,  // 32-bit signed integer
    Single = 4,  // single-precision float
    VarWChar = 202,  // variable Unicode text, with a defined size
    LongVarBinary = 205  // long binary (a picture file's bytes)
};

// One column of a recordset's current row, a light handle (copy it freely) that reads and
// writes through its recordset. Values: an invalid QVariant is null; Integer columns hold
// int, Single columns float, text columns QString, binary columns QByteArray.
class Field {
public:
    Field(Recordset* recordset, int index) : m_rs(recordset), m_index(index) { }

    QString Name() const;
    FieldType Type() const;
    // Maximum length of a text column (characters); 0 for the other types.
    int DefinedSize() const;
    // True when the column accepts null.
    bool Nullable() const;
    int index() const { return m_index; }

    // The current row's value (the edited value while the row is in edit). Throws Error when
    // there is no current row or the recordset is closed.
    QVariant Value() const;
    bool isNull() const { return !Value().isValid(); }
    // Typed reads; each throws Error 94 on null and 13 when the value cannot be converted.
    int32_t toLong() const;
    float toSingle() const;
    QString toText() const;
    QByteArray toBytes() const;

    // Writes a value into the current row's edit buffer (starting the edit; see Recordset).
    // Throws Error when the recordset is read-only, has no current row, or the value does not
    // fit the column (13 type mismatch, 6 overflow).
    void setValue(const QVariant& value);
    Field& operator=(const QVariant& value)
    {
        setValue(value);
        return *this;
    }

private:
    Recordset* m_rs;
    int m_index;
};

}  // namespace db
