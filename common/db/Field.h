#pragma once
#include <cstdint>
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace db {

// Column type codes, as the data-access library numbers them.
enum class FieldType : int {
    Other = 0,
    Integer = 3,  // 32-bit signed integer
    Single = 4,  // single-precision float
    VarWChar = 202,  // variable Unicode text, with a defined size
    LongVarBinary = 205  // long binary (a picture file's bytes)
};

// What a column is: its name, where it comes from, its type and its limits.
struct FieldColumn {
    QString name;
    QString origin;  // the table's column name
    FieldType type = FieldType::Other;
    int size = 0;
    bool nullable = true;
    bool autoIncrement = false;
};

// The row a Field reads and writes: a recordset's current row (Recordset implements it).
class FieldRow {
public:
    virtual const FieldColumn& column(int index) const = 0;
    virtual QVariant value(int index) const = 0;
    virtual void setValue(int index, const QVariant& value) = 0;

protected:
    ~FieldRow() = default;
};

// One column of a recordset's current row, a light handle (copy it freely) that reads and
// writes through its recordset. Values: an invalid QVariant is null; Integer columns hold
// int, Single columns float, text columns QString, binary columns QByteArray.
class Field {
public:
    Field(FieldRow* row, int index) : m_rs(row), m_index(index) { }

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
    FieldRow* m_rs;
    int m_index;
};

}  // namespace db
