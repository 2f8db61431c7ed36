#pragma once
// The feature video shown in the page's video panel.
class Video {
public:
    bool VideoPlaying = false;
};
