#include "app/MainForm.h"

int main() { return RunApplication(); }
