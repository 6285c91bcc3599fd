#pragma once
// The sample rectangle the replacement dialog paints fills on, in the scratch document: at
// (0, 0), 60.7 × 19.0 points, without outline. Its picture is a row's preview.
constexpr float kSampleWidth = 60.7f;
constexpr float kSampleHeight = 19.0f;
