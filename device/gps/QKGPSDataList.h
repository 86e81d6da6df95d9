#pragma once
// The session's GPS fixes, one entry per sample: entry n belongs to the sample
// n seconds after the GPS-corrected session start. Seconds without a fix hold
// the empty fix; reading beyond the list gives the empty fix too.

#include "gps/QKGPSFix.h"

#include <vector>

class TQKGPSDataList
{
  public:
    int Count() const { return int(FFixes.size()); }
    const TGPSFix& At(int Index) const;
    void Append(const TGPSFix& Fix) { FFixes.push_back(Fix); }
    void AppendEmpty() { FFixes.emplace_back(); }
    void Clear() { FFixes.clear(); }

  private:
    std::vector<TGPSFix> FFixes;
};
