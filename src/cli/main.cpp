#include <iostream>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::cerr << "tovrel-cli: no commands yet\n";
    return 2;
}
