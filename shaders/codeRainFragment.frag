#version 330 core
// Code rain's main pass: the veil, then the blurred far and middle pictures,
// faded by the frame's intensity. The near streaks are blended over it.

layout(std140) uniform Buffer0 { vec4 rows[10]; } rain;

uniform sampler2D texture1; // far picture
uniform sampler2D texture2; // middle picture

in vec2 effectPosition;
out vec4 colour;

void main()
{
    float veil = rain.rows[2].w;
    vec4 sum = vec4(rain.rows[8].rgb * veil, veil);
    vec4 far = texture(texture1, effectPosition);
    sum = far + (1.0 - far.a) * sum;
    vec4 middle = texture(texture2, effectPosition);
    sum = middle + (1.0 - middle.a) * sum;
    colour = sum * rain.rows[0].w;
}
