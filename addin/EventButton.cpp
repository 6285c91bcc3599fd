/*
 * Returns the held button, failing through Required when none is held.
 */
#include "addin/EventButton.h"

#include "common/ObjectRequired.h"

word::CommandBarControl& EventButton::operator*() const
{
    return Required(m_control);
}
