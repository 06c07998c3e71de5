#include <cstdio>
int main(){std::puts("Arealyx");}
