/*
 * Numbers the animation events and lays out the data that some of them carry. Each record derives
 * from hxEvent and adds its own fields, so a handler has to pick the record type that matches the
 * event it received. Widget and property names travel inside the records as fixed arrays of
 * kAnimTextSize characters.
 */
#pragma once
// The engine events of the animations and their editor, with their byte-packed records.
#include "engine/ui/hxEvent.h"
#include "engine/anim/AnimationTrack.h"

#include <cstdint>

enum : int {
    hxEvDeleteKeys = 30,
    hxEvAnimationChanged = 31,
    hxEvNewAnimation = 33,
    hxEvMotionPathSettings = 34,
    hxEvInsertTime = 35,
    hxEvDeleteTime = 36,
    hxEvSetController = 37,
    hxEvSetHoldKey = 38,
    hxEvClearHoldKey = 39,
    hxEvAnimationRanges = 40,
    hxEvSetRanges = 41,
    hxEvListKeys = 45,
    hxEvKeyListed = 46,
    hxEvSelectKeys = 47,
    hxEvMoveSelectedKeys = 48,
};

#pragma pack(push, 1)

struct hxShowFrameEvent : hxEvent { // 17
    int frame;
    int milliseconds;
    uint8_t apply;
};
// 30, 35 to 39: property "*" means every track of the widget.
struct hxTrackEditEvent : hxEvent {
    char widget[kAnimTextSize];
    char property[kAnimTextSize];
    int a;
    int b;
};
struct hxMotionPathEvent : hxEvent { // 34
    uint8_t show;
    int pathStart;
    int pathEnd;
};
struct hxRangesEvent : hxEvent { // 40
    // A bare pointer, unlike the text arrays of the other records: the characters stay outside the
    // record and must outlive its use.
    const char* name;
    int workingStart, workingEnd, totalStart, totalEnd;
};
struct hxSetRangesEvent : hxEvent { // 41
    int workingStart, workingEnd, totalStart, totalEnd;
};
struct hxWidgetKeysEvent : hxEvent { // 45
    char widget[kAnimTextSize];
};
struct hxKeyListedEvent : hxEvent { // 46
    int frame;
    int flags;
};
struct hxSelectKeysEvent : hxEvent { // 47
    char widget[kAnimTextSize];
    int first;
    int last;
    uint8_t toggle;
};

#pragma pack(pop)
