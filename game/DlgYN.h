#pragma once
// The shell's one yes/no question.
class TDlgYN {};
