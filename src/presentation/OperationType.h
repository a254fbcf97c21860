#pragma once
// How a state behaviour forms a new int or float parameter value from the current one and its operand.
enum class OperationType { Set = 0, Add = 1, Sub = 2, Mult = 3, Div = 4 };
