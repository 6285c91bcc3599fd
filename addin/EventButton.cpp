#include "addin/EventButton.h"

#include "addin/ObjectRequired.h"

word::CommandBarControl& EventButton::operator*() const
{
    return Required(m_control);
}
