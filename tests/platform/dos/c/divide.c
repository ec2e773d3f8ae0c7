/* A division by zero in a program that left vector 0 as DOS set it. */
#include <stdio.h>

int divide(a, b)
int a, b;
{
    return a / b;
}

int main()
{
    printf("dividing\n");
    fflush(stdout);
    printf("%d\n", divide(7, 0));
    fflush(stdout);
    return 0;
}
