#pragma once
// The temporary folder of a host session: its add-in registrations and normal template live
// there, so that no test sees another's.
#include "host/addins/AddInRegistry.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

class SessionFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    host::AddInRegistry registry() const { return host::AddInRegistry(dir.filePath(QStringLiteral("AddIns.ini"))); }

    QTemporaryDir dir;
};
