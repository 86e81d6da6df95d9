#include "QKChartCore.h"
#include "QKChartZoom.h"

#include <gtest/gtest.h>

TEST(ChartBuild, Compiles) { TQKChartCore C; TQKChartZoom Z(C); SUCCEED(); }
