/* Recursive Fibonacci numbers: calls, returns and the stack. Exit code:
   the sum of the results, modulo 256. */
#define ROUNDS 100

int fib(n)
int n;
{
    if (n < 2)
        return n;
    return fib(n - 1) + fib(n - 2);
}

int main()
{
    int round;
    unsigned sum;

    sum = 0;
    for (round = 0; round < ROUNDS; round++)
        sum += fib(24);
    return sum & 0xFF;
}
