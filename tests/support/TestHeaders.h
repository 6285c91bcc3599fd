// Headers nearly every test includes, compiled once and shared by all test programs.
#pragma once
#include "../../cmake/CommonHeaders.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
