#pragma once
// The help pages.
class THelp {};
