// Headers nearly every test includes, compiled once and shared by all test programs.
#pragma once
#include "../../cmake/CommonHeaders.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
