#pragma once
#include "common/services/Picture.h"

#include <cstdint>

class CFill;

// What the palette dialogs (frmLoadFill, frmSaveFill) need from the window that opens them:
// the replacement dialog implements it and passes itself to ShowReadData / ShowSaveData.
//
// Rows are numbered as the caller's row array: 1 to ElementCount() in list order (the hidden
// template row 0 is never asked for). The dialogs read the rows only while they are open and
// keep no reference to a row or its fill record after they close.
class FillPaletteCaller {
public:
    virtual ~FillPaletteCaller() = default;

    // The caller's topmost state. The dialogs read it when they open, write false while they
    // are open and write the value read back when they close.
    virtual bool onTop() const = 0;
    virtual void setOnTop(bool value) = 0;

    // The number of marked rows as the caller last counted them (it is not counted anew).
    virtual int32_t SelectCount() const = 0;
    // The highest row index in use (0 when there are no rows).
    virtual int ElementCount() const = 0;
    // Row k's mark: 0 unmarked, anything else marked.
    virtual int SelectValue(int k) const = 0;
    // Row k's fill record. Loading writes its new set through CFill::FillFromRecordset (the
    // row shows the loaded fill through the record's ReadFromRecordset event); saving reads it.
    virtual CFill& FillObject(int k) = 0;
    // The picture of row k's new fill (an empty picture when it has none); saved as the preview.
    virtual Picture DestinationPicture(int k) const = 0;
};
