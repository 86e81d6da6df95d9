#pragma once
// The graph on paper: the time or pressure graph with its title and the
// channels' names as one landscape page in the report preview.

class TQKDevice;
class TQKReportPreviewIntf;

// Only in the time graph (view 0) and the pressure graph (view 1); false otherwise.
bool PrintChart(TQKDevice& Device, TQKReportPreviewIntf& Preview);
